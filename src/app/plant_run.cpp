/*
 * Takes one plant file from reading to a finished outcome: balance or search, warnings, exported
 * plant, diagram, charts, and last the JSON document or the report. The stages add to a single
 * RunOutcome, and a failure caught in one of them returns early, so the output text is set only
 * when the stages before it have succeeded. Files are collected in the outcome and not written
 * here. The strict test comes before the first file is made, so a run that fails it draws nothing.
 */
#include "app/plant_run.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/diagram_file.hpp"
#include "app/plant_chart_files.hpp"
#include "app/plant_export.hpp"
#include "app/plant_json.hpp"
#include "app/plant_optimize.hpp"
#include "app/plant_search_chart.hpp"
#include "console/escaped_text.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "heatbal/plant_report.hpp"
#include "heatbal/unit_factors.hpp"
#include "plant_file/plant_file_reader.hpp"

namespace heatbal {

namespace {

// The one-line JSON object of a failed run on standard error, as for a screen file.
std::string failure_json(const app::BatchRequest& options, const std::string& error,
                         const std::vector<std::string>& warnings) {
  // The warning list is present even when it is empty, so a reader finds the same three members
  // after each failure.
  JsonValue::Array warning_objects;
  for (const std::string& text : warnings) {
    warning_objects.emplace_back(JsonValue::Object{{"text", text}});
  }
  return JsonValue(JsonValue::Object{{"file", options.report_file},
                                     {"error", error},
                                     {"warnings", std::move(warning_objects)}})
      .dump();
}

// Takes the outcome over and hands it back, so messages and warnings gathered before the failure
// are kept. The plain message comes first, and the JSON line follows it when the request asks for
// JSON.
app::RunOutcome fail(const app::BatchRequest& options, app::RunOutcome outcome,
                     const std::string& line, const std::vector<std::string>& warnings = {}) {
  outcome.messages.push_back("heatbal: " + line);
  if (options.json) outcome.messages.push_back(failure_json(options, line, warnings));
  outcome.failure = BatchFailure{line, std::nullopt};
  outcome.status = EXIT_RUN_TIME_ERROR;
  // Drops what earlier stages have added: when the diagram fails after the exported plant was
  // collected, neither is written.
  outcome.files = {};
  return outcome;
}

// A drawing that could not be drawn: its message names the file.
app::RunOutcome drawing_failure(app::RunOutcome outcome, const std::string& what) {
  // The text can contain a file name as the user gave it, so control characters are escaped before
  // it becomes a message.
  return fail({}, std::move(outcome), escape_control_characters(what));
}

// The cycle's error, at the place of the key it names.
std::string cycle_error_line(const app::BatchRequest& options, const plant_file::PlantFile& file,
                             const plant::PlantCycleError& error) {
  // An error without a key can be tied only to the file. With a key, the places noted while
  // reading lead the message back to where that key was set.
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
  // Whole texts are compared, so a warning whose wording or numbers differ counts as new. With A
  // and B in the first balance and B and C in the final one, the result is A, B, C. As the growing
  // list is searched, a repeat within the second list is dropped too.
  for (const std::string& warning : more) {
    if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
      warnings.push_back(warning);
  }
}

}  // namespace

app::RunOutcome run_plant_file(const app::BatchRequest& options) {
  app::RunOutcome outcome;
  plant_file::PlantFile file;
  try {
    file = plant_file::read_plant_file(options.report_file, options.key_settings);
  } catch (const plant_file::PlantFileError& error) {
    return fail(options, std::move(outcome), error.what());
  }
  plant::PlantBalance balance;
  std::optional<PlantOptimizeRun> optimized;  // --optimize
  try {
    if (options.optimize) {
      // The search is recorded only when a search chart is asked for; this decides whether
      // optimized->record is set further down.
      optimized =
          optimize_plant_file(file.plant, file.plant.title, !options.charts.search_chart.empty());
      // With or without a search, balance is the plant at its own pressures. Code below that wants
      // the result of the search has to take final_balance explicitly.
      balance = optimized->first_balance;
    } else {
      CalculationContext context;
      balance = plant::calculate_plant(file.plant, context);
    }
  } catch (const plant::PlantCycleError& error) {
    return fail(options, std::move(outcome), cycle_error_line(options, file, error));
  }
  std::vector<std::string> warnings = balance.warnings;
  if (optimized) add_new_warnings(warnings, optimized->result.final_balance.balance.warnings);
  for (const std::string& warning : warnings) outcome.warnings.push_back({0, 0, warning});
  // Filled in before the strict test, so an outcome that fails it still carries its balances and
  // warnings, though no files and no output.
  outcome.balances.push_back(document::document_from_plant(balance));
  if (optimized) {
    outcome.final_balance = document::document_from_plant(optimized->result.final_balance.balance);
    outcome.passes = optimized->passes;
  }

  const std::string lead = "heatbal: " + escape_control_characters(options.report_file) + ": ";
  // A single warning is enough, including one that only the final balance of a search gives. The
  // warnings are then printed as errors.
  const bool strict_failure = options.strict && !warnings.empty();
  for (const std::string& warning : warnings) {
    outcome.messages.push_back(lead + (strict_failure ? "error: " : "warning: ") +
                               escape_control_characters(warning));
  }
  if (strict_failure) {
    // fail() is not used here: the warnings just printed as errors already explain the failure, so
    // the strict text goes only into the JSON line and the failure record. No file has been added
    // yet, so there is nothing to clear.
    const std::string strict = "a plausibility rule does not hold (--strict)";
    if (options.json) outcome.messages.push_back(failure_json(options, strict, warnings));
    outcome.failure = BatchFailure{strict, std::nullopt};
    outcome.status = EXIT_RUN_TIME_ERROR;
    return outcome;
  }
  // Written once the run has succeeded, before anything is printed, as every output is.
  app::OutputFiles& files = outcome.files;
  if (options.export_plant) {
    // This is the plant as read, with its --set values but at its own heater pressures; the
    // pressures a search finds are not exported. The empty map means that no key comments are
    // passed to the writer.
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
        // Only the heat rates are converted; the generator outputs go in as they are. With about
        // 1.055 kJ to the Btu, an SI heat rate of 9000 kJ/kWh is stamped as about 8530 Btu/kWh,
        // while a US plant's is multiplied by 1.
        notes.optimized = diagram::OptimizedStamp{
            balance.totals.gross_heat_rate * to_btu, final.totals.gross_heat_rate * to_btu,
            balance.totals.generator_output, final.totals.generator_output};
      }
      // The plant and the balance must come from the same source: after a search, file.plant still
      // has the pressures it started from and would not match the final balance.
      const plant::PlantDescription& drawn_plant =
          optimized ? optimized->result.final_balance.plant : file.plant;
      const plant::PlantBalance& drawn =
          optimized ? optimized->result.final_balance.balance : balance;
      files.add("--diagram", options.diagram->file,
                DiagramFileWriter(*options.diagram)
                    .draw(drawn_plant, drawn, options.report_file, std::move(notes)));
    } catch (const DiagramFileError& error) {
      return drawing_failure(std::move(outcome), error.what());
    }
  }
  // Called whether or not a chart was asked for, as it returns at once when both file names are
  // empty. If the second chart fails after the first was added, the failure path clears the first
  // as well.
  try {
    // With --optimize the charts show the final balance, as the diagram does.
    draw_plant_charts(options.charts, optimized ? optimized->result.final_balance.balance : balance,
                      options.report_file, files);
  } catch (const ChartFileError& error) {
    return drawing_failure(std::move(outcome), error.what());
  }
  // A record exists only after a search with a search chart asked for, so a search chart name
  // without --optimize adds no file here.
  if (optimized && optimized->record) {
    try {
      files.add("--search-chart", options.charts.search_chart,
                plant_search_chart_bytes(options.charts, *optimized->record, options.report_file,
                                         file.plant.units));
    } catch (const ChartFileError& error) {
      return drawing_failure(std::move(outcome), error.what());
    }
  }
  if (options.json) {
    // Both forms take the first balance as the main one; the final balance travels inside the
    // search result.
    const JsonValue document =
        optimized
            ? plant_balance_json(balance, options.report_file, file.plant.title, optimized->result)
            : plant_balance_json(balance, options.report_file, file.plant.title);
    outcome.output = document.dump(2) + '\n';
  } else if (!optimized) {
    outcome.output = report_text(balance, file.plant.title);
  } else {
    // As for a screen file: the first balance, every pass, and the final balance, page by page.
    outcome.output = optimized_report_text(*optimized, file.plant.title);
  }
  return outcome;
}

}  // namespace heatbal
