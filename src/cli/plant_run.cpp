/*
 * Runs a plant file once: it reads the file, calculates or optimizes the balance, reports the
 * warnings, collects the files asked for, writes them and returns the report or JSON text. Each
 * stage returns a failed result as soon as something goes wrong, and the text for standard output
 * is made only after the last of them. The files gather as bytes in one RunOutputs, so an error
 * while drawing a later one leaves none of them on disk. With --optimize two balances are in play,
 * the first in `balance` and the final one inside `optimized`.
 */
#include "cli/plant_run.hpp"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/batch_outcome.hpp"
#include "cli/diagram_file.hpp"
#include "cli/plant_chart_files.hpp"
#include "cli/plant_export.hpp"
#include "cli/plant_json.hpp"
#include "cli/plant_optimize.hpp"
#include "cli/plant_search_chart.hpp"
#include "app/run_outputs.hpp"
#include "console/escaped_text.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "heatbal/plant_report.hpp"
#include "heatbal/unit_factors.hpp"
#include "plant_file/plant_file_reader.hpp"

namespace heatbal {

namespace {

// The one-line JSON object of a failed run on standard error, as for a screen file.
std::string failure_json(const BatchOptions& options, const std::string& error,
                         const std::vector<std::string>& warnings) {
  JsonValue::Array warning_objects;
  for (const std::string& text : warnings) {
    warning_objects.emplace_back(JsonValue::Object{{"text", text}});
  }
  return JsonValue(JsonValue::Object{{"file", options.report_file},
                                     {"error", error},
                                     {"warnings", std::move(warning_objects)}})
      .dump();
}

// Prints the failure as a plain line and, with --json, again as a JSON object whose error is the
// same line without the "heatbal: " lead. The line is printed as given, so it has to arrive ready
// for the terminal. The result carries no text for standard output.
BatchResult fail(const BatchOptions& options, std::ostream& err, const std::string& line,
                 const std::vector<std::string>& warnings = {}) {
  err << "heatbal: " << line << '\n';
  if (options.json) err << failure_json(options, line, warnings) << '\n';
  return {EXIT_RUN_TIME_ERROR, {}};
}

// The cycle's error, at the place of the key it names.
std::string cycle_error_line(const BatchOptions& options, const plant_file::PlantFile& file,
                             const plant::PlantCycleError& error) {
  // An error that names no key has no place in the file, so only the file and the message are
  // shown.
  if (error.key().empty()) {
    return escape_control_characters(options.report_file) + ": " +
           escape_control_characters(error.what());
  }
  return plant_file::plant_file_error_text(options.report_file,
                                           plant_file::place_of(file.places, error.key()),
                                           error.key(), error.what());
}

std::string report_text(const plant::PlantBalance& balance, std::string_view title) {
  std::string text;
  for (const std::string& line : plant_report_lines(balance, title)) text += line + '\n';
  return text;
}

// The warnings of the final balance that the first did not have, after the first's.
void add_new_warnings(std::vector<std::string>& warnings, const std::vector<std::string>& more) {
  // The search runs over the growing list, so a warning repeated within `more` is added once too:
  // A, B followed by B, C, C gives A, B, C.
  for (const std::string& warning : more) {
    if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
      warnings.push_back(warning);
  }
}

}  // namespace

BatchResult run_plant_file(const BatchOptions& options, std::ostream& err) {
  plant_file::PlantFile file;
  try {
    file = plant_file::read_plant_file(options.report_file, options.key_settings);
  } catch (const plant_file::PlantFileError& error) {
    return fail(options, err, error.what());
  }
  plant::PlantBalance balance;
  std::optional<PlantOptimizeRun> optimized;  // --optimize
  try {
    if (options.optimize) {
      optimized =
          optimize_plant_file(file.plant, file.plant.title, !options.charts.search_chart.empty());
      // From here on `balance` is the first balance, before the search. Whatever should show the
      // search's result has to take it from `optimized`.
      balance = optimized->first_balance;
    } else {
      CalculationContext context;
      balance = plant::calculate_plant(file.plant, context);
    }
  } catch (const plant::PlantCycleError& error) {
    return fail(options, err, cycle_error_line(options, file, error));
  }
  std::vector<std::string> warnings = balance.warnings;
  if (optimized) add_new_warnings(warnings, optimized->result.final_balance.balance.warnings);

  const std::string lead = "heatbal: " + escape_control_characters(options.report_file) + ": ";
  // One warning is enough to fail a strict run, even one that only the final balance has. The
  // warnings are all printed first, labelled as errors, and the return below comes before any file
  // is collected.
  const bool strict_failure = options.strict && !warnings.empty();
  for (const std::string& warning : warnings) {
    err << lead << (strict_failure ? "error: " : "warning: ") << escape_control_characters(warning)
        << '\n';
  }
  if (strict_failure) {
    if (options.json) {
      err << failure_json(options, "a plausibility rule does not hold (--strict)", warnings)
          << '\n';
    }
    return {EXIT_RUN_TIME_ERROR, {}};
  }
  // Written once the run has succeeded, before anything is printed, as every output is.
  RunOutputs files;
  // The exported plant is file.plant even with --optimize; the optimizer's own plant is in
  // optimized->result.final_balance.
  if (options.export_plant) {
    files.add("--export-plant", *options.export_plant,
              plant_file::plant_file_text(
                  file.plant, {},
                  plant_file_export_heading(options.report_file, !options.key_settings.empty())));
  }
  if (options.diagram) {
    try {
      // With --optimize the diagram shows the final balance, stamped with the search's result.
      diagram::DiagramNotes notes{file.plant.title, {}, {}, std::nullopt};
      if (optimized) {
        const plant::PlantBalance& final = optimized->result.final_balance.balance;
        // The stamp's heat rates are in Btu/kWh whatever the plant's units.
        const double to_btu =
            file.plant.units == plant::UnitSystem::si ? 1 / unit_factors::KJ_PER_BTU : 1;
        notes.optimized = diagram::OptimizedStamp{
            balance.totals.gross_heat_rate * to_btu, final.totals.gross_heat_rate * to_btu,
            balance.totals.generator_output, final.totals.generator_output};
      }
      // The plant and the balance are chosen by the same test, so that the diagram does not pair
      // the plant of one calculation with the numbers of the other. Change both together.
      const plant::PlantDescription& drawn_plant =
          optimized ? optimized->result.final_balance.plant : file.plant;
      const plant::PlantBalance& drawn =
          optimized ? optimized->result.final_balance.balance : balance;
      files.add("--diagram", options.diagram->file,
                DiagramFileWriter(*options.diagram)
                    .draw(drawn_plant, drawn, options.report_file, std::move(notes)));
    } catch (const DiagramFileError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return {EXIT_RUN_TIME_ERROR, {}};
    }
  }
  try {
    // With --optimize the charts show the final balance, as the diagram does.
    draw_plant_charts(options.charts,
                      optimized ? optimized->result.final_balance.balance : balance,
                      options.report_file, files);
  } catch (const ChartFileError& error) {
    err << "heatbal: " << escape_control_characters(error.what()) << '\n';
    return {EXIT_RUN_TIME_ERROR, {}};
  }
  // The record is there only if the optimizer kept one, and it was told to do so above only when a
  // search chart file is named.
  if (optimized && optimized->record) {
    try {
      files.add("--search-chart", options.charts.search_chart,
                plant_search_chart_bytes(options.charts, *optimized->record, options.report_file,
                                         file.plant.units));
    } catch (const ChartFileError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return {EXIT_RUN_TIME_ERROR, {}};
    }
  }
  // This is the first point at which a file is touched. It comes before the report text is made,
  // so a file that cannot be written ends the run with an error and no report.
  if (const auto problem = files.write()) {
    err << "heatbal: " << escape_control_characters(*problem) << '\n';
    return {EXIT_RUN_TIME_ERROR, {}};
  }
  if (options.json) {
    // With --optimize the document is given the first balance and the search's result beside it,
    // not the final balance in place of the first.
    const JsonValue document =
        optimized
            ? plant_balance_json(balance, options.report_file, file.plant.title, optimized->result)
            : plant_balance_json(balance, options.report_file, file.plant.title);
    return {EXIT_BATCH_OK, document.dump(2) + '\n'};
  }
  if (!optimized) return {EXIT_BATCH_OK, report_text(balance, file.plant.title)};
  // As for a screen file: the first balance, every pass, and the final balance, page by page.
  return {EXIT_BATCH_OK, optimized_report_text(*optimized, file.plant.title)};
}

}  // namespace heatbal
