/*
 * Holds the steps of a batch run, which share one Program. Loading fills its form, the settings
 * overwrite field values, the calculation carries those into the plant and draws the report, and
 * the search goes on from that plant. The functions therefore have to be called in that order.
 */
#include "driver/batch_session.hpp"

#include "balance/heat_balance.hpp"
#include "console/run_time_error.hpp"
#include "console/scripted_keys.hpp"
#include "driver/batch_report.hpp"
#include "form/form_operations.hpp"
#include "report/optimizer.hpp"
#include "report/results_report.hpp"

namespace heatbal {

namespace {

// A page is a pass report when it shows a report that ends with the pass line.
bool is_pass_report(const ScreenGrid& page) {
  const std::optional<ReportExtent> report = find_report(page);
  return report && report->has_pass_line;
}

}  // namespace

void add_batch_keys(ScriptedKeys& keys, bool optimize) {
  keys.esc().enter();
  if (optimize) keys.enter();
}

void load_form_as_read_back(Program& program, const std::string& file_name) {
  load_screen_file(program.console, program.form, file_name);
  edit_fields(program.console, program.form);
}

float read_back_value(std::string_view text) {
  if (const std::optional<float> value = read_back_number(text)) return *value;
  throw RunTimeError(MSG_OVERFLOW, {Module::driver, OP_BATCH_SET_VALUE});
}

std::optional<FieldSetting> first_setting_outside_form(const ScreenForm& form,
                                                       const std::vector<FieldSetting>& settings) {
  for (const auto& setting : settings) {
    // Fields count from 1: in a form with 11 fields, settings for 0 and 12 are both outside.
    if (setting.field < 1 || setting.field > form.field_count) return setting;
  }
  return std::nullopt;
}

void apply_field_settings(ScreenForm& form, const std::vector<FieldSetting>& settings) {
  // A field set twice keeps the later value. If a value overflows, the exception leaves the
  // settings before it applied.
  for (const auto& setting : settings) {
    form.field_value[setting.field] = read_back_value(setting.value_text);
  }
}

void calculate_and_report(Program& program) {
  // The same steps as the dialogue between the editor and the closing questions.
  program.console.clear_screen();
  program.console.write_text("WAIT...", true);
  // Field values reach the balance only through this call, so it has to follow the settings and
  // precede the calculation.
  load_plant_inputs(program.form.field_value, program.plant);
  run_heat_balance(program.plant);
  show_results_report(program.console, program.plant, program.optimizer);
}

OptimizerScreens optimize_and_collect_reports(Program& program) {
  // Recording covers just the search, so the screens of the load and the first calculation are not
  // asked for.
  program.console.record_pages(true);
  optimize_extraction_pressures(program.console, program.plant, program.optimizer);
  program.console.record_pages(false);

  OptimizerScreens screens;
  for (auto& page : program.console.take_pages()) {
    // Pages without the pass line are dropped here; the final report is read from the screen below
    // instead.
    if (is_pass_report(page)) screens.pass_reports.push_back(std::move(page));
  }
  screens.final_report = program.console.screen();
  return screens;
}

}  // namespace heatbal
