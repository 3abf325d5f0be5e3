/*
 * Runs one calculation without a terminal and writes its result as text or JSON. Once the options
 * are parsed, produce_output answers the console with scripted keys, loads the form, applies the
 * settings, calculates and formats the result. The whole output is built as a string before any of
 * it is written, so a run-time error or a setting for a field the form lacks gives a message on
 * the error stream and its own exit status, never half a report.
 */
#include "driver/batch_mode.hpp"

#include <iostream>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/run_time_error.hpp"
#include "console/scripted_keys.hpp"
#include "driver/batch_json.hpp"
#include "driver/batch_options.hpp"
#include "driver/batch_report.hpp"
#include "driver/batch_session.hpp"
#include "driver/program.hpp"
#include "report/optimizer.hpp"

namespace heatbal {

namespace {

// What a run produced: the whole standard output, or a usage error found after the load.
struct BatchOutcome {
  std::string output;
  std::optional<std::string> usage_error;
};

std::string setting_outside_form_message(const FieldSetting& setting, const std::string& file,
                                         int field_count) {
  return "--set: field " + std::to_string(setting.field) + " is not a field of " + file +
         " (it has fields 1 to " + std::to_string(field_count) + ")";
}

BatchOutcome produce_output(const BatchOptions& options) {
  // The keys are queued before the load, because the editor inside it already reads them.
  ScriptedKeys keys;
  add_batch_keys(keys, options.optimize);
  Console console(keys);
  Program program(console);

  load_form_as_read_back(program, options.report_file);
  // This check has to wait for the load, which sets field_count, and has to come before the
  // settings are applied, because apply_field_settings uses the field number as an index without
  // testing it.
  if (const auto outside = first_setting_outside_form(program.form, options.settings)) {
    return {{},
            setting_outside_form_message(*outside, options.report_file, program.form.field_count)};
  }
  apply_field_settings(program.form, options.settings);
  calculate_and_report(program);

  if (options.json) {
    // The balance entry is built here, before the search works on the same plant, so it describes
    // the plant as first calculated.
    nlohmann::json document{{"fields", fields_json(program.form)},
                            {"balance", balance_json(program.plant)}};
    if (options.optimize) {
      optimize_and_collect_reports(program);
      document["optimizer"] =
          optimizer_json(program.optimizer, balance_at_kept_pressures(program.plant));
    }
    return {document.dump(2) + '\n', std::nullopt};
  }

  if (!options.optimize) return {report_lines(console.screen()), std::nullopt};
  // A copy, because the search draws its own pages on this same console.
  const ScreenGrid first_report = console.screen();
  const OptimizerScreens screens = optimize_and_collect_reports(program);
  return {optimizer_report_pages(first_report, screens), std::nullopt};
}

}  // namespace

int run_batch(int argc, char** argv) {
  return run_batch(argc, argv, std::cout, std::cerr);
}

int run_batch(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine command_line = parse_batch_options(argc, argv, out, err);
  if (!command_line.options) return command_line.exit_status;
  const BatchOptions& options = *command_line.options;

  BatchOutcome outcome;
  // Only RunTimeError becomes a message and an exit status here; other exceptions pass through to
  // the caller.
  try {
    outcome = produce_output(options);
  } catch (const RunTimeError& error) {
    err << "heatbal: " << options.report_file << ": " << error.report_line() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }
  if (outcome.usage_error) {
    report_usage_error(err, *outcome.usage_error);
    return EXIT_USAGE_ERROR;
  }
  out << outcome.output << std::flush;
  return EXIT_BATCH_OK;
}

}  // namespace heatbal
