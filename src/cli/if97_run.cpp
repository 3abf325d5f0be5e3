/*
 * Runs a loaded screen form with IF97 properties: first balance, optional optimizer, plausibility
 * warnings, then files and output. Everything gathers in `outcome`, which is returned early with a
 * failure when a calculation throws If97CycleError. The drawn files are added as bytes before the
 * output text is built, so an exception from drawing leaves the function with no report returned.
 */
#include "cli/if97_run.hpp"

#include "checks/plausibility_rules.hpp"
#include "cli/batch_json.hpp"
#include "cli/chart_files.hpp"
#include "cli/diagram_file.hpp"
#include "cli/plant_export.hpp"
#include "cli/report_pages.hpp"
#include "heatbal/results_report.hpp"
#include "if97_cycle/if97_optimizer.hpp"

namespace heatbal {

std::string if97_report_text(const If97Balance& plant, std::optional<int> pass) {
  return report_page_text(document_of(plant), pass);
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
  add_new_warnings(outcome.warnings, check_balance_result(plant));

  std::optional<If97OptimizerResult> optimized;
  PassPages<If97Balance> pass_pages;
  // Kept apart from `plant`, which goes to the optimizer: the first report page, the JSON balance
  // and the diagram's stamp all need the state before the search.
  const If97Balance first_balance = plant;
  ChartRun charts(options.charts, options.report_file);
  if (options.optimize) {
    try {
      // With --json no pass pages are collected, but the charts' observer is still asked for, so a
      // search chart works in both output forms.
      optimized = optimize_extraction_pressures(
          plant, charts.if97_search_observer(plant, options.json ? nullptr : &pass_pages));
    } catch (const If97CycleError& error) {
      outcome.failure = BatchFailure{error.what(), std::nullopt};
      return outcome;
    }
    add_new_warnings(outcome.warnings, check_balance_result(optimized->final_balance));
  }
  // Comes after both checks, so a warning from the optimized balance counts too, and before any
  // file or output is added. No failure is set: the warnings alone tell the caller why the output
  // is empty.
  if (options.strict && !outcome.warnings.empty()) return outcome;

  // As for the fits: the diagram of the last report's balance, before anything is printed.
  const If97Balance& last_balance = optimized ? optimized->final_balance : first_balance;
  if (options.export_plant) {
    outcome.files.add("--export-plant", *options.export_plant,
                      classic_plant_file_text(form, options.report_file));
  }
  if (options.diagram) {
    diagram::DiagramNotes notes{form_title(form), {}, {}, std::nullopt};
    if (optimized) notes.optimized = optimized_stamp(first_balance, last_balance);
    outcome.files.add("--diagram", options.diagram->file,
                      DiagramFileWriter(*options.diagram)
                          .draw(last_balance, options.report_file, std::move(notes)));
  }
  charts.draw(nullptr, &last_balance, outcome.files);

  if (options.json) {
    JsonValue::Object document = balance_document(options, form, SteamModel::if97,
                                                  balance_json(first_balance), outcome.warnings);
    if (optimized) document.emplace("optimizer", optimizer_json(*optimized));
    outcome.output = JsonValue(std::move(document)).dump(2) + '\n';
  } else {
    // A named local, because run_report_text gets a pointer into it; null stands for a run without
    // the optimizer.
    const auto final_document =
        optimized ? std::optional(document_of(optimized->final_balance)) : std::nullopt;
    outcome.output = run_report_text(document_of(first_balance),
                                     final_document ? &*final_document : nullptr, pass_pages.pages);
  }
  return outcome;
}

}  // namespace heatbal
