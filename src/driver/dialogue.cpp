#include "driver/dialogue.hpp"

#include <string>

#include "console/error_report.hpp"
#include "console/number_form.hpp"
#include "driver/optimizer_dialogue.hpp"
#include "form/form_operations.hpp"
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

// Title screen, file prompt and load; leaves the form on the screen.
void start_up(Program& program) {
  Console& console = program.console;
  console.set_color(14);
  console.clear_screen();
  console.set_cursor(TITLE_ROW, 1);
  console.set_cursor_visible(true);
  for (const char* line : TITLE_LINES) console.write_text(line, true);
  console.set_cursor(FILE_PROMPT_ROW, FILE_PROMPT_COL);
  std::string file_name = console.prompt_line("Screen Filespec...");
  if (file_name.empty()) file_name = DEFAULT_SCREEN_FILE;
  load_screen_file(console, program.form, file_name);
  program.screen_file = file_name;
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
  for (;;) {
    for (int i = 0; i < 3; ++i) console.write_text("", true);
    if (!is_yes(console.prompt_line("Optimize (Y/N)..."))) break;
    optimize_on_screen(console, program.plant, program.context, program.report_listener);
  }
  return is_yes(console.prompt_line("Revise Original Data (Y/N)..."));
}

}  // namespace

int run_dialogue(Program& program) {
  Stage stage = Stage::starting;
  bool show_form_again = false;
  for (;;) {
    try {
      if (stage == Stage::starting) start_up(program);
      for (;;) {
        stage = Stage::editing;
        if (show_form_again) redisplay_form(program.console, program.form);
        show_form_again = true;
        edit_fields(program.console, program.form);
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
      show_error_report(program.console, error, CLOSING_REVISE_DATA);
      stage = Stage::editing;
    }
  }
}

}  // namespace heatbal
