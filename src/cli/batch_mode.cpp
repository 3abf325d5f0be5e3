#include "cli/batch_mode.hpp"

#include <algorithm>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "checks/error_cause.hpp"
#include "checks/plant_field_names.hpp"
#include "checks/plausibility_rules.hpp"
#include "cli/batch_json.hpp"
#include "cli/batch_outcome.hpp"
#include "cli/chart_files.hpp"
#include "cli/classic_run.hpp"
#include "cli/command_line.hpp"
#include "cli/compare_run.hpp"
#include "cli/diagram_file.hpp"
#include "cli/plant_export.hpp"
#include "cli/plant_run.hpp"
#include "cli/report_pages.hpp"
#include "app/run_outputs.hpp"
#include "cli/save_option.hpp"
#include "cli/study_mode.hpp"
#include "console/escaped_text.hpp"
#include "form/form_operations.hpp"
#include "form/screen_file.hpp"
#include "form/stopped_numbers.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/results_report.hpp"
#include "heatbal/run_time_error.hpp"
#include "heatbal/screen_form.hpp"
#include "heatbal/version.hpp"

namespace heatbal {

namespace {

std::string setting_outside_form_message(const FieldSetting& setting, const std::string& file,
                                         int field_count) {
  return "--set: field " + std::to_string(setting.field) + " is not a field of " + file +
         " (it has fields 1 to " + std::to_string(field_count) + ")";
}

// The error's report line, and what the calculation knew of its cause.
BatchFailure run_time_failure(const RunTimeError& error, std::optional<ErrorCause> cause) {
  return {error.report_line(), std::move(cause)};
}

// The field values after the load and the settings, or the outcome that ends the run early.
std::optional<BatchOutcome> load_form(const BatchOptions& options, ScreenForm& form,
                                      std::string& bytes) {
  try {
    bytes = read_screen_file_bytes(options.report_file);
    form = read_screen_form(bytes);
  } catch (const FieldValueOverflow& overflow) {
    return BatchOutcome{
        {},
        {},
        run_time_failure(overflow, ErrorCause{field_label(overflow.field()) +
                                                  " is beyond the single-precision range",
                                              overflow.field(), 0}),
        {},
        {}};
  }
  if (const auto outside = first_setting_outside_form(form, options.settings)) {
    return BatchOutcome{
        {},
        setting_outside_form_message(*outside, options.report_file, form.field_count),
        {},
        {},
        {}};
  }
  try {
    apply_field_settings(form, options.settings);
  } catch (const FieldValueOverflow& overflow) {
    return BatchOutcome{
        {},
        {},
        run_time_failure(overflow, ErrorCause{"--set of " + field_label(overflow.field()) +
                                                  " is beyond the single-precision range",
                                              overflow.field(), 0}),
        {},
        {}};
  }
  if (const int missing = first_missing_plant_field(form.field_count)) {
    return BatchOutcome{{}, {}, BatchFailure{missing_field_message(missing), std::nullopt}, {}, {}};
  }
  return std::nullopt;
}

// The warnings for the fields of the file, not set on the command line, whose number stops
// before their text does.
std::vector<PlausibilityWarning> stopped_number_warnings(const BatchOptions& options,
                                                         const ScreenForm& form,
                                                         std::string_view bytes) {
  std::vector<PlausibilityWarning> warnings;
  for (const StoppedNumber& stopped : stopped_numbers(bytes)) {
    const bool set = std::ranges::any_of(options.settings, [&](const FieldSetting& setting) {
      return setting.field == stopped.field;
    });
    if (set) continue;
    warnings.push_back(
        stopped_number_warning(stopped.field, form.field_value[stopped.field], stopped.text));
  }
  return warnings;
}

BatchOutcome produce_output(const BatchOptions& options) {
  ScreenForm form;
  std::string bytes;
  if (std::optional<BatchOutcome> ended = load_form(options, form, bytes)) {
    return std::move(*ended);
  }

  BatchOutcome outcome;
  outcome.warnings = check_plant_fields(form.field_value);
  add_stopped_number_warnings(outcome.warnings, stopped_number_warnings(options, form, bytes));
  if (options.strict && !outcome.warnings.empty()) return outcome;
  if (options.steam == SteamChoice::compare) {
    return compare_outcome(options, form, std::move(outcome));
  }
  if (options.steam == SteamChoice::if97) {
    If97Balance plant;
    try {
      plant = run_heat_balance_if97(form.field_value);
    } catch (const If97CycleError& error) {
      outcome.failure = BatchFailure{error.what(), std::nullopt};
      return outcome;
    }
    add_new_warnings(outcome.warnings, check_balance_result(plant));
    CalculationContext context;
    return classic_run_outcome(options, form, std::move(outcome), std::move(plant), context);
  }

  // As calculate_balance does, on a model of its own: what the failure leaves in it tells how
  // far the calculation came.
  CalculationContext context;
  PlantModel plant;
  try {
    load_plant_inputs(form.field_value, plant);
    run_heat_balance(plant, context);
  } catch (const RunTimeError& error) {
    outcome.failure =
        run_time_failure(error, find_error_cause(form.field_value, plant, error.site()));
    return outcome;
  }
  add_new_warnings(outcome.warnings, check_balance_result(plant));
  return classic_run_outcome(options, form, std::move(outcome), std::move(plant), context);
}

// The one-line JSON object of a failed run on standard error.
std::string failure_json(const BatchOptions& options, const std::string& error,
                         const std::optional<ErrorCause>& cause, const Warnings& warnings) {
  JsonValue::Object object{
      {"file", options.report_file}, {"error", error}, {"warnings", warnings_json(warnings)}};
  if (cause) {
    JsonValue::Object named{{"text", cause->text}};
    if (cause->field != 0) named.emplace("field", cause->field);
    if (cause->state != 0) named.emplace("state", cause->state);
    object.emplace("cause", std::move(named));
  }
  return JsonValue(std::move(object)).dump();
}

BatchResult report_outcome(const BatchOptions& options, const BatchOutcome& outcome,
                           std::ostream& err) {
  const std::string lead = "heatbal: " + escape_control_characters(options.report_file) + ": ";
  if (outcome.usage_error) {
    report_usage_error(err, *outcome.usage_error);
    return {EXIT_USAGE_ERROR, {}};
  }
  const bool strict_failure = options.strict && !outcome.failure && !outcome.warnings.empty();
  for (const PlausibilityWarning& warning : outcome.warnings) {
    err << lead << (strict_failure ? "error: " : "warning: ")
        << escape_control_characters(warning.text) << '\n';
  }
  if (outcome.failure) {
    const BatchFailure& failure = *outcome.failure;
    err << lead << escape_control_characters(failure.line()) << '\n';
    if (options.json) {
      err << failure_json(options, failure.message, failure.cause, outcome.warnings) << '\n';
    }
    return {EXIT_RUN_TIME_ERROR, {}};
  }
  if (strict_failure) {
    if (options.json) {
      err << failure_json(options, "a plausibility rule does not hold (--strict)", std::nullopt,
                          outcome.warnings)
          << '\n';
    }
    return {EXIT_RUN_TIME_ERROR, {}};
  }
  return {EXIT_BATCH_OK, outcome.output};
}

}  // namespace

BatchResult run_batch(const BatchOptions& options, std::ostream& err) {
  // The file's name is written straight to the stream: after an allocation has failed, the
  // message must not need memory of its own.
  const auto lead = [&] {
    err << "heatbal: ";
    write_escaped(err, options.report_file);
    err << ": ";
  };
  // The inner handler may itself run out of memory: the outer handlers take that too.
  try {
    try {
      if (options.is_plant_file()) return run_plant_file(options, err);
      // Every output's folder takes a new file, or nothing is calculated.
      if (const auto problem = output_folders_problem(options.outputs)) {
        err << "heatbal: ";
        write_escaped(err, *problem);
        err << '\n';
        return {EXIT_RUN_TIME_ERROR, {}};
      }
      BatchOutcome outcome = produce_output(options);
      const BatchResult result = report_outcome(options, outcome, err);
      if (result.status != EXIT_BATCH_OK) return result;
      // The files are written once the whole run has succeeded, before anything is printed.
      if (const auto problem = add_saved_values(options, outcome.files)) {
        err << "heatbal: ";
        write_escaped(err, *options.study.save_file);
        err << ": ";
        write_escaped(err, *problem);
        err << '\n';
        return {EXIT_RUN_TIME_ERROR, {}};
      }
      if (const auto problem = outcome.files.write()) {
        err << "heatbal: ";
        write_escaped(err, *problem);
        err << '\n';
        return {EXIT_RUN_TIME_ERROR, {}};
      }
      return result;
    } catch (const RunTimeError& error) {
      // Loading the screen file: the file itself is at fault, and nothing was calculated.
      lead();
      err << error.report_line() << '\n';
      if (options.json) {
        err << failure_json(options, error.report_line(), std::nullopt, {}) << '\n';
      }
    } catch (const DiagramFileError& error) {
      // The message names the diagram's file.
      err << "heatbal: ";
      write_escaped(err, error.what());
      err << '\n';
    } catch (const ChartFileError& error) {
      // The message names the chart's file.
      err << "heatbal: ";
      write_escaped(err, error.what());
      err << '\n';
    } catch (const PlantExportError& error) {
      // The message names the plant file written.
      err << "heatbal: ";
      write_escaped(err, error.what());
      err << '\n';
    }
  } catch (const std::bad_alloc&) {
    lead();
    err << "out of memory\n";
  } catch (const std::exception& fault) {
    lead();
    err << "internal fault: ";
    write_escaped(err, fault.what());
    err << '\n';
  }
  return {EXIT_RUN_TIME_ERROR, {}};
}

std::optional<int> run_study_or_save(const BatchOptions& options, std::ostream& out,
                                     std::ostream& err) {
  if (options.study.is_study()) return run_study_mode(options, study_streams(out, err));
  return std::nullopt;
}

int run_batch(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const CommandLine command_line = parse_command_line(argc, argv, out, err);
  if (command_line.exit_status) return *command_line.exit_status;
  if (!command_line.batch) {
    report_usage_error(err, "the interactive program needs a terminal; give --report FILE");
    return EXIT_USAGE_ERROR;
  }
  if (const std::optional<int> status = run_study_or_save(*command_line.batch, out, err)) {
    return *status;
  }
  const BatchResult result = run_batch(*command_line.batch, err);
  if (result.status != EXIT_BATCH_OK) return result.status;
  out << result.output << std::flush;
  if (!out) {
    err << "heatbal: cannot write the output\n";
    return EXIT_RUN_TIME_ERROR;
  }
  return EXIT_BATCH_OK;
}

}  // namespace heatbal
