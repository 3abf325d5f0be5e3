#pragma once
// The batch mode's run of the program: the screen file loaded and read back on a console
// without a terminal, the fields changed by --set, the calculation and the optimizer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_grid.hpp"
#include "console/scripted_keys.hpp"
#include "driver/batch_options.hpp"
#include "driver/program.hpp"
#include "form/screen_form.hpp"

namespace heatbal {

// Operation codes of the batch mode in the DRIVER module (kept apart from the dialogue's).
inline constexpr std::uint16_t OP_BATCH_SET_VALUE = 0x0B01;  // --set value beyond single range

// Loads the screen file and takes the field values as an immediate Esc in the editor reads them
// back: the editor writes its messages on rows 23 and 24 first, exactly as on the terminal. The
// program's console must play back the keys of add_batch_keys.
void load_form_as_read_back(Program& program, const std::string& file_name);

// The keys a batch run answers with: Esc and the key that starts the calculation, and, when the
// optimizer runs, the key its completion message waits for.
void add_batch_keys(ScriptedKeys& keys, bool optimize);

// The value the editor's read-back gives for a field that shows `text`: the numeric parse,
// rounded to single precision; a value beyond the single-precision range is "Overflow".
float read_back_value(std::string_view text);

// The first setting whose field number the loaded form does not have, if any.
std::optional<FieldSetting> first_setting_outside_form(const ScreenForm& form,
                                                       const std::vector<FieldSetting>& settings);

// Gives every set field its value, in command-line order.
void apply_field_settings(ScreenForm& form, const std::vector<FieldSetting>& settings);

// The plant inputs from the fields, the heat balance and the results report on the console.
void calculate_and_report(Program& program);

// Screens the optimizer showed: the report after every pass (with its "Pass #" line) and the
// final report left standing at the end.
struct OptimizerScreens {
  std::vector<ScreenGrid> pass_reports;
  ScreenGrid final_report;
};

// Runs the optimizer from the current balance and collects the report pages it shows.
OptimizerScreens optimize_and_collect_reports(Program& program);

}  // namespace heatbal
