#include "driver/dialogue.hpp"

#include <string>
#include <vector>

#include "checks/error_cause.hpp"
#include "checks/plant_field_names.hpp"
#include "checks/plausibility_rules.hpp"
#include "console/error_report.hpp"
#include "console/number_form.hpp"
#include "driver/optimizer_dialogue.hpp"
#include "driver/read_back_save.hpp"
#include "driver/warning_lines.hpp"
#include "form/form_operations.hpp"
#include "form/screen_file.hpp"
#include "form/stopped_numbers.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal {
namespace {

constexpr int TITLE_ROW = 5;
constexpr int FILE_PROMPT_ROW = 20;
constexpr int FILE_PROMPT_COL = 26;
constexpr int STATUS_ERROR_REPORT = 1;
constexpr int STATUS_NORMAL_END = 0;

constexpr const char* TITLE_LINES[] = {
    "     STEAM POWER PLANT HEAT BALANCE WITH FEEDWATER HEATER OPTIMIZATION",
    "",
    "                   Default screen filespec is HB.SCR",
    "",
    "       Screen may be modified and/or new screens created and saved",
    "                         as simple ASCII files",
};

// Where the dialogue stands, which decides what a run-time error leads to.
enum class Stage {
  // Title screen and loading: without a form there is nothing to revise, so the program ends.
  starting,
  // The editor before it has read the fields, and the redisplay: a failure here is a fault of
  // the form itself that editing cannot mend, so the program ends.
  editing,
  // From the read-back of the fields to the closing questions: the user can mend the data, so
  // the form comes back with the values last read.
  computing,
};

bool is_read_back_failure(const RunTimeError& error) {
  return error.site().module == Module::form && error.site().operation == FORM_OP_READ_BACK;
}

bool is_yes(const std::string& answer) {
  return to_upper(answer) == "Y";
}

// Title screen, file prompt and load (or the load of the file the command line named, without
// asking); leaves the form on the screen.
void start_up(Program& program, const DialogueOptions& options) {
  Console& console = program.console;
  console.set_color(14);
  console.clear_screen();
  console.set_cursor_visible(true);
  std::string file_name = options.screen_file;
  if (file_name.empty()) {
    console.set_cursor(TITLE_ROW, 1);
    for (const char* line : TITLE_LINES) console.write_text(line, true);
    console.set_cursor(FILE_PROMPT_ROW, FILE_PROMPT_COL);
    file_name = console.prompt_line("Screen Filespec...");
    if (file_name.empty()) file_name = DEFAULT_SCREEN_FILE;
  }
  load_screen_file(console, program.form, file_name);
  program.screen_file = file_name;
  if (program.read_back_save != nullptr) {
    program.read_back_save->keep_loaded_file(
        read_screen_file_bytes(file_name, ScreenFileExtent::whole_file), file_name);
  }
}

// The warnings of the rules over the fields just read back, and of the fields whose number
// stopped before their text did, as the form on the screen shows them.
std::vector<PlausibilityWarning> read_back_warnings(const Program& program) {
  std::vector<PlausibilityWarning> warnings = check_plant_fields(program.form.field_value);
  std::vector<PlausibilityWarning> stopped;
  for (const StoppedNumber& number : stopped_numbers(program.console, program.form)) {
    stopped.push_back(
        stopped_number_warning(number.field, program.form.field_value[number.field], number.text));
  }
  add_stopped_number_warnings(warnings, std::move(stopped));
  return warnings;
}

// What the calculation knew of the cause of a failure, as the batch mode tells it: the balance
// is calculated again from the form on a model and context of its own, and when it fails at
// the same address its cause is found. Nothing for a failure elsewhere (the optimizer).
std::string cause_of_failure(const ScreenForm& form, const RunTimeError& error) {
  PlantModel plant;
  CalculationContext context;
  try {
    load_plant_inputs(form.field_value, plant);
    run_heat_balance(plant, context);
  } catch (const RunTimeError& again) {
    if (again.site().module != error.site().module ||
        again.site().operation != error.site().operation) {
      return {};
    }
    const std::optional<ErrorCause> cause = find_error_cause(form.field_value, plant, again.site());
    return cause ? cause->text : std::string();
  }
  return {};
}

// The warnings of the plant data as entered and of the balance on the screen, under its report.
void show_warnings(Program& program, const PlantModel& shown) {
  std::vector<PlausibilityWarning> warnings = program.field_warnings;
  for (PlausibilityWarning& warning : check_balance_result(shown)) {
    warnings.push_back(std::move(warning));
  }
  show_warnings_under_report(program.console, warnings);
}

// Calculation, report and the closing questions, as often as the user asks to optimize.
// Returns true when the user wants to revise the data.
bool calculate_and_ask(Program& program) {
  Console& console = program.console;
  console.clear_screen();
  console.write_text("WAIT...", true);
  load_plant_inputs(program.form.field_value, program.plant);
  run_heat_balance(program.plant, program.context);
  show_results_report(console, program.plant);
  if (program.report_listener) program.report_listener->report_shown(program.plant);
  show_warnings(program, program.plant);
  for (;;) {
    for (int i = 0; i < 3; ++i) console.write_text("", true);
    if (!is_yes(console.prompt_line("Optimize (Y/N)..."))) break;
    const PlantModel final_balance =
        optimize_on_screen(console, program.plant, program.context, program.report_listener);
    show_warnings(program, final_balance);
  }
  return is_yes(console.prompt_line("Revise Original Data (Y/N)..."));
}

}  // namespace

int run_dialogue(Program& program, const DialogueOptions& options) {
  Stage stage = Stage::starting;
  bool show_form_again = false;
  for (;;) {
    try {
      if (stage == Stage::starting) start_up(program, options);
      for (;;) {
        stage = Stage::editing;
        if (show_form_again) redisplay_form(program.console, program.form);
        show_form_again = true;
        edit_and_read_back(program.console, program.form);
        const int missing = first_missing_plant_field(program.form.field_count);
        if (missing == 0) {
          // Before the key that begins the calculation: the values read back are saved, and
          // the warnings over them shown where the form has no text.
          program.field_warnings = read_back_warnings(program);
          if (program.read_back_save != nullptr &&
              !save_after_read_back(program.console, *program.read_back_save, program.form)) {
            redisplay_form(program.console, program.form);
          }
          show_warnings_on_form(program.console, program.field_warnings);
        }
        wait_for_calculation_key(program.console);
        // Fields 1 to 9 are needed by every plant: a form without them cannot be mended by
        // editing, and nothing is calculated.
        if (missing != 0) {
          program.console.clear_screen();
          show_problem_report(program.console, missing_field_message(missing),
                              CLOSING_RETURN_TO_SYSTEM);
          return STATUS_ERROR_REPORT;
        }
        stage = Stage::computing;
        if (!calculate_and_ask(program)) return STATUS_NORMAL_END;
      }
    } catch (const RunTimeError& error) {
      // A read-back that fails on a number out of range has stored every other field, so the
      // user can mend the one that failed.
      const bool mendable = stage == Stage::computing || is_read_back_failure(error);
      if (!mendable) {
        show_error_report(program.console, error, CLOSING_RETURN_TO_SYSTEM);
        return STATUS_ERROR_REPORT;
      }
      const std::string cause =
          stage == Stage::computing ? cause_of_failure(program.form, error) : std::string();
      show_error_report(program.console, error, CLOSING_REVISE_DATA, cause);
      stage = Stage::editing;
    }
  }
}

}  // namespace heatbal
