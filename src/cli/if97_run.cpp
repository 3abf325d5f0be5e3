#include "cli/if97_run.hpp"

#include "cli/batch_json.hpp"
#include "cli/chart_files.hpp"
#include "cli/diagram_file.hpp"
#include "cli/plant_export.hpp"
#include "heatbal/results_report.hpp"
#include "if97_cycle/if97_optimizer.hpp"

namespace heatbal {

namespace {

// Collects the report page of every pass.
class If97PassPages : public If97OptimizerObserver {
 public:
  void on_pass(const If97OptimizerPass& pass) override {
    pages += PAGE_SEPARATOR + if97_report_text(*pass.kept_balance, pass.number);
  }
  std::string pages;
};

}  // namespace

std::string if97_report_text(const If97Balance& plant, std::optional<int> pass) {
  return screen_text(results_report_lines(plant, pass)) + IF97_PROPERTIES_LINE + '\n';
}

BatchOutcome if97_outcome(const BatchOptions& options, const ScreenForm& form,
                          BatchOutcome outcome) {
  If97Balance plant;
  try {
    plant = run_heat_balance_if97(form.field_value);
  } catch (const If97CycleError& error) {
    outcome.failure = BatchFailure{error.what(), std::nullopt};
    return outcome;
  }

  std::optional<If97OptimizerResult> optimized;
  If97PassPages pass_pages;
  const If97Balance first_balance = plant;
  ChartRun charts(options.charts, options.report_file);
  if (options.optimize) {
    try {
      optimized = optimize_extraction_pressures(
          plant, charts.if97_search_observer(plant, options.json ? nullptr : &pass_pages));
    } catch (const If97CycleError& error) {
      outcome.failure = BatchFailure{error.what(), std::nullopt};
      return outcome;
    }
  }

  // As for the fits: the diagram of the last report's balance, before anything is printed.
  const If97Balance& last_balance = optimized ? optimized->final_balance : first_balance;
  if (options.export_plant) export_classic_plant(*options.export_plant, form, options.report_file);
  if (options.diagram) DiagramFileWriter(*options.diagram).write(last_balance, options.report_file);
  charts.write(nullptr, &last_balance);

  if (options.json) {
    JsonValue::Object document = balance_document(options, form, SteamModel::if97,
                                                  balance_json(first_balance), outcome.warnings);
    if (optimized) document.emplace("optimizer", optimizer_json(*optimized));
    outcome.output = JsonValue(std::move(document)).dump(2) + '\n';
  } else if (!optimized) {
    outcome.output = if97_report_text(first_balance);
  } else {
    outcome.output = PAGE_SEPARATOR + if97_report_text(first_balance) + pass_pages.pages +
                     PAGE_SEPARATOR + if97_report_text(optimized->final_balance);
  }
  return outcome;
}

}  // namespace heatbal
