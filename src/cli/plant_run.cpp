#include "cli/plant_run.hpp"

#include <ostream>
#include <string>
#include <vector>

#include "cli/batch_outcome.hpp"
#include "cli/plant_chart_files.hpp"
#include "cli/plant_export.hpp"
#include "cli/plant_json.hpp"
#include "cli/run_outputs.hpp"
#include "console/escaped_text.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "heatbal/plant_report.hpp"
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

BatchResult fail(const BatchOptions& options, std::ostream& err, const std::string& line,
                 const std::vector<std::string>& warnings = {}) {
  err << "heatbal: " << line << '\n';
  if (options.json) err << failure_json(options, line, warnings) << '\n';
  return {EXIT_RUN_TIME_ERROR, {}};
}

// The cycle's error, at the place of the key it names.
std::string cycle_error_line(const BatchOptions& options, const plant_file::PlantFile& file,
                             const plant::PlantCycleError& error) {
  if (error.key().empty()) {
    return escape_control_characters(options.report_file) + ": " +
           escape_control_characters(error.what());
  }
  return plant_file::plant_file_error_text(options.report_file,
                                           plant_file::place_of(file.places, error.key()),
                                           error.key(), error.what());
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
  try {
    CalculationContext context;
    balance = plant::calculate_plant(file.plant, context);
  } catch (const plant::PlantCycleError& error) {
    return fail(options, err, cycle_error_line(options, file, error));
  }

  const std::string lead = "heatbal: " + escape_control_characters(options.report_file) + ": ";
  const bool strict_failure = options.strict && !balance.warnings.empty();
  for (const std::string& warning : balance.warnings) {
    err << lead << (strict_failure ? "error: " : "warning: ") << escape_control_characters(warning)
        << '\n';
  }
  if (strict_failure) {
    if (options.json) {
      err << failure_json(options, "a plausibility rule does not hold (--strict)", balance.warnings)
          << '\n';
    }
    return {EXIT_RUN_TIME_ERROR, {}};
  }
  // Written once the run has succeeded, before anything is printed, as every output is.
  RunOutputs files;
  if (options.export_plant) {
    files.add("--export-plant", *options.export_plant,
              plant_file::plant_file_text(
                  file.plant, {},
                  plant_file_export_heading(options.report_file, !options.key_settings.empty())));
  }
  try {
    draw_plant_charts(options.charts, balance, options.report_file, files);
  } catch (const ChartFileError& error) {
    err << "heatbal: " << escape_control_characters(error.what()) << '\n';
    return {EXIT_RUN_TIME_ERROR, {}};
  }
  if (const auto problem = files.write()) {
    err << "heatbal: " << escape_control_characters(*problem) << '\n';
    return {EXIT_RUN_TIME_ERROR, {}};
  }
  if (options.json) {
    return {EXIT_BATCH_OK,
            plant_balance_json(balance, options.report_file, file.plant.title).dump(2) + '\n'};
  }
  std::string text;
  for (const std::string& line : plant_report_lines(balance, file.plant.title)) text += line + '\n';
  return {EXIT_BATCH_OK, std::move(text)};
}

}  // namespace heatbal
