#include "cli/compare_run.hpp"

#include <string>
#include <vector>

#include "cli/batch_json.hpp"
#include "cli/chart_files.hpp"
#include "cli/compare_table.hpp"
#include "cli/model_runs.hpp"

namespace heatbal {

namespace {

// The half of the JSON document of one model.
template <typename Balance>
JsonValue half_json(const BatchOptions& options, const ScreenForm& form, SteamModel model,
                    const ModelRun<Balance>& run, const Warnings& warnings) {
  if (!run.balance) return JsonValue::Object{{"error", run.failure->message}};
  return balance_document(options, form, model, balance_json(*run.balance), warnings);
}

template <typename Balance>
ComparedSide<Balance> compared_side(const ModelRun<Balance>& run) {
  if (run.balance) return {&*run.balance, {}};
  return {nullptr, run.failure->line()};
}

}  // namespace

BatchOutcome compare_outcome(const BatchOptions& options, const ScreenForm& form,
                             BatchOutcome outcome) {
  const ModelRun<PlantModel> fits = run_fits_balance(form);
  const ModelRun<If97Balance> if97 = run_if97_balance(form);
  if (!fits.balance && !if97.balance) {
    outcome.failure = BatchFailure{
        std::string(steam_model_name(SteamModel::fits)) + ": " + fits.failure->line() + "; " +
            std::string(steam_model_name(SteamModel::if97)) + ": " + if97.failure->line(),
        std::nullopt};
    return outcome;
  }
  // Each half carries the warnings over the plant data and those over its own result, as --json
  // prints them; the run prints those of both.
  Warnings if97_warnings = outcome.warnings;
  if (if97.balance) add_new_warnings(if97_warnings, check_balance_result(*if97.balance));
  if (fits.balance) add_new_warnings(outcome.warnings, check_balance_result(*fits.balance));
  const Warnings fits_warnings = outcome.warnings;
  add_new_warnings(outcome.warnings, if97_warnings);
  // The charts draw both cycles on the same axes (or the one that calculated), before anything
  // is printed.
  ChartRun(options.charts, options.report_file)
      .draw(fits.balance ? &*fits.balance : nullptr, if97.balance ? &*if97.balance : nullptr,
            outcome.files);

  if (options.json) {
    const JsonValue document = JsonValue::Object{
        {"fits", half_json(options, form, SteamModel::fits, fits, fits_warnings)},
        {"if97", half_json(options, form, SteamModel::if97, if97, if97_warnings)},
    };
    outcome.output = document.dump(2) + '\n';
  } else {
    for (const std::string& line : compare_table_lines(compared_side(fits), compared_side(if97))) {
      outcome.output += line + '\n';
    }
  }
  return outcome;
}

}  // namespace heatbal
