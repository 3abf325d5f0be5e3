#include "app/compare_run.hpp"

#include <string>
#include <vector>

#include "app/batch_json.hpp"
#include "app/chart_files.hpp"
#include "app/compare_table.hpp"
#include "document/classic_balance.hpp"

namespace heatbal::app {

namespace {

// The half of the JSON document of one model.
JsonValue half_json(const BatchRequest& request, const ScreenForm& form,
                    const document::ClassicBalance& run, const Warnings& warnings) {
  if (!run.first()) return JsonValue::Object{{"error", run.failure()->message}};
  return balance_document(request, form, run.model(), balance_json(*run.first()), warnings);
}

ComparedSide compared_side(const document::ClassicBalance& run) {
  if (run.first()) return {&*run.first(), {}};
  return {nullptr, run.failure()->line()};
}

}  // namespace

void compare_run(const BatchRequest& request, const ScreenForm& form, RunOutcome& outcome) {
  const document::ClassicBalance fits(SteamModel::fits, form);
  const document::ClassicBalance if97(SteamModel::if97, form);
  if (!fits.first() && !if97.first()) {
    outcome.failure = BatchFailure{
        std::string(steam_model_name(SteamModel::fits)) + ": " + fits.failure()->line() + "; " +
            std::string(steam_model_name(SteamModel::if97)) + ": " + if97.failure()->line(),
        std::nullopt};
    return;
  }
  // Each half carries the warnings over the plant data and those over its own result, as --json
  // prints them; the run prints those of both.
  Warnings if97_warnings = outcome.warnings;
  if (if97.first()) add_new_warnings(if97_warnings, if97.warnings());
  if (fits.first()) add_new_warnings(outcome.warnings, fits.warnings());
  const Warnings fits_warnings = outcome.warnings;
  add_new_warnings(outcome.warnings, if97_warnings);
  if (fits.first()) outcome.balances.push_back(*fits.first());
  if (if97.first()) outcome.balances.push_back(*if97.first());
  // The charts draw both cycles on the same axes (or the one that calculated), before anything
  // is printed.
  ChartRun(request.charts, request.report_file).draw(outcome.balances, outcome.files);

  if (request.json) {
    const JsonValue document = JsonValue::Object{
        {"fits", half_json(request, form, fits, fits_warnings)},
        {"if97", half_json(request, form, if97, if97_warnings)},
    };
    outcome.output = document.dump(2) + '\n';
  } else {
    for (const std::string& line : compare_table_lines(compared_side(fits), compared_side(if97))) {
      outcome.output += line + '\n';
    }
  }
}

}  // namespace heatbal::app
