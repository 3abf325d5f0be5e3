#include "app/batch_run.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/batch_json.hpp"
#include "app/chart_files.hpp"
#include "app/classic_run.hpp"
#include "app/compare_run.hpp"
#include "app/diagram_file.hpp"
#include "app/plant_run.hpp"
#include "app/save_option.hpp"
#include "checks/error_cause.hpp"
#include "checks/plant_field_names.hpp"
#include "checks/plausibility_rules.hpp"
#include "console/escaped_text.hpp"
#include "document/classic_balance.hpp"
#include "form/form_operations.hpp"
#include "form/screen_file.hpp"
#include "form/stopped_numbers.hpp"
#include "heatbal/run_time_error.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal::app {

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
std::optional<RunOutcome> load_form(const BatchRequest& request, ScreenForm& form,
                                    std::string& bytes) {
  RunOutcome ended;
  try {
    bytes = read_screen_file_bytes(request.report_file);
    form = read_screen_form(bytes);
  } catch (const FieldValueOverflow& overflow) {
    ended.failure = run_time_failure(
        overflow,
        ErrorCause{field_label(overflow.field()) + " is beyond the single-precision range",
                   overflow.field(), 0});
    return ended;
  }
  if (const auto outside = first_setting_outside_form(form, request.settings)) {
    ended.usage_error =
        setting_outside_form_message(*outside, request.report_file, form.field_count);
    return ended;
  }
  try {
    apply_field_settings(form, request.settings);
  } catch (const FieldValueOverflow& overflow) {
    ended.failure =
        run_time_failure(overflow, ErrorCause{"--set of " + field_label(overflow.field()) +
                                                  " is beyond the single-precision range",
                                              overflow.field(), 0});
    return ended;
  }
  if (const int missing = first_missing_plant_field(form.field_count)) {
    ended.failure = BatchFailure{missing_field_message(missing), std::nullopt};
    return ended;
  }
  return std::nullopt;
}

// The warnings for the fields of the file, not set on the command line, whose number stops
// before their text does.
Warnings stopped_number_warnings(const BatchRequest& request, const ScreenForm& form,
                                 std::string_view bytes) {
  Warnings warnings;
  for (const StoppedNumber& stopped : stopped_numbers(bytes)) {
    const bool set = std::ranges::any_of(request.settings, [&](const FieldSetting& setting) {
      return setting.field == stopped.field;
    });
    if (set) continue;
    warnings.push_back(
        stopped_number_warning(stopped.field, form.field_value[stopped.field], stopped.text));
  }
  return warnings;
}

SteamModel steam_model_of(SteamModelChoice choice) {
  return choice == SteamModelChoice::if97 ? SteamModel::if97 : SteamModel::fits;
}

// The screen file's run up to its output: the balances, the output or the failure, the
// warnings and the files; no messages yet.
RunOutcome classic_outcome(const BatchRequest& request) {
  ScreenForm form;
  std::string bytes;
  if (std::optional<RunOutcome> ended = load_form(request, form, bytes)) {
    return std::move(*ended);
  }
  RunOutcome outcome;
  outcome.warnings = check_plant_fields(form.field_value);
  add_stopped_number_warnings(outcome.warnings, stopped_number_warnings(request, form, bytes));
  if (request.strict && !outcome.warnings.empty()) return outcome;
  if (request.steam == SteamModelChoice::compare) {
    compare_run(request, form, outcome);
    return outcome;
  }
  document::ClassicBalance balance(steam_model_of(request.steam), form);
  if (!balance.first()) {
    outcome.failure = balance.failure();
    return outcome;
  }
  add_new_warnings(outcome.warnings, balance.warnings());
  classic_run(request, form, std::move(balance), outcome);
  return outcome;
}

// The one-line JSON object of a failed run on standard error.
std::string failure_json(const BatchRequest& request, const std::string& error,
                         const std::optional<ErrorCause>& cause, const Warnings& warnings) {
  JsonValue::Object object{
      {"file", request.report_file}, {"error", error}, {"warnings", warnings_json(warnings)}};
  if (cause) {
    JsonValue::Object named{{"text", cause->text}};
    if (cause->field != 0) named.emplace("field", cause->field);
    if (cause->state != 0) named.emplace("state", cause->state);
    object.emplace("cause", std::move(named));
  }
  return JsonValue(std::move(object)).dump();
}

// The messages and the status of the outcome: every warning (an error under --strict), and
// after a failure its line and, with --json, its JSON object; a failed run has no output and
// no files.
void settle(const BatchRequest& request, RunOutcome& outcome) {
  if (outcome.usage_error) {
    outcome.status = EXIT_USAGE_ERROR;
    return;
  }
  const std::string lead = "heatbal: " + escape_control_characters(request.report_file) + ": ";
  const bool strict_failure = request.strict && !outcome.failure && !outcome.warnings.empty();
  for (const PlausibilityWarning& warning : outcome.warnings) {
    outcome.messages.push_back(lead + (strict_failure ? "error: " : "warning: ") +
                               escape_control_characters(warning.text));
  }
  if (!outcome.failure && !strict_failure) return;
  if (outcome.failure) {
    const BatchFailure& failure = *outcome.failure;
    outcome.messages.push_back(lead + escape_control_characters(failure.line()));
    if (request.json) {
      outcome.messages.push_back(
          failure_json(request, failure.message, failure.cause, outcome.warnings));
    }
  } else {
    const std::string strict = "a plausibility rule does not hold (--strict)";
    if (request.json) {
      outcome.messages.push_back(failure_json(request, strict, std::nullopt, outcome.warnings));
    }
    outcome.failure = BatchFailure{strict, std::nullopt};
  }
  outcome.status = EXIT_RUN_TIME_ERROR;
}

// A failure whose message stands alone after "heatbal: ": it names its file itself.
void fail_with(RunOutcome& outcome, const std::string& message) {
  outcome.messages.push_back("heatbal: " + escape_control_characters(message));
  outcome.failure = BatchFailure{message, std::nullopt};
  outcome.status = EXIT_RUN_TIME_ERROR;
}

RunOutcome screen_file_run(const BatchRequest& request) {
  RunOutcome outcome;
  try {
    outcome = classic_outcome(request);
    settle(request, outcome);
    if (!outcome.succeeded()) {
      outcome.output.clear();
      outcome.files = {};
      return outcome;
    }
    // --save once the whole run has succeeded: the file then loads and the settings apply.
    if (const auto problem = add_saved_values(request, outcome.files)) {
      outcome.messages.push_back("heatbal: " + escape_control_characters(*request.save_file) +
                                 ": " + escape_control_characters(*problem));
      outcome.failure = BatchFailure{*problem, std::nullopt};
      outcome.status = EXIT_RUN_TIME_ERROR;
    }
  } catch (const RunTimeError& error) {
    // Loading the screen file: the file itself is at fault, and nothing was calculated.
    outcome.messages.push_back("heatbal: " + escape_control_characters(request.report_file) + ": " +
                               error.report_line());
    if (request.json) {
      outcome.messages.push_back(failure_json(request, error.report_line(), std::nullopt, {}));
    }
    outcome.failure = BatchFailure{error.report_line(), std::nullopt};
    outcome.status = EXIT_RUN_TIME_ERROR;
  } catch (const DiagramFileError& error) {
    fail_with(outcome, error.what());
  } catch (const ChartFileError& error) {
    fail_with(outcome, error.what());
  }
  if (!outcome.succeeded()) {
    outcome.output.clear();
    outcome.files = {};
  }
  return outcome;
}

}  // namespace

RunOutcome run(const BatchRequest& request) {
  if (request.is_plant_file()) return run_plant_file(request);
  return screen_file_run(request);
}

}  // namespace heatbal::app
