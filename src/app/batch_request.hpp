#pragma once
// What a batch run is asked to calculate and produce, as the application layer takes it once a
// front-end has read its arguments: the plant's file, the steam model, the settings, and the
// outputs (the report or JSON, --export-plant, --diagram, the charts, --save). The combinations
// of options were checked on the request as given (heatbal/app/run_request.hpp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/chart_files.hpp"
#include "app/diagram_file.hpp"
#include "heatbal/app/run_request.hpp"
#include "heatbal/screen_form.hpp"
#include "plant_file/key_setting.hpp"

namespace heatbal {

// Exit statuses of a batch run.
inline constexpr int EXIT_BATCH_OK = 0;
inline constexpr int EXIT_RUN_TIME_ERROR = 1;
inline constexpr int EXIT_USAGE_ERROR = 2;

// One --set N=VALUE: field N takes the value the editor's read-back gives for the text VALUE.
struct FieldSetting {
  int field = 0;
  std::string value_text;
};

namespace app {

struct BatchRequest {
  std::string report_file;
  bool optimize = false;
  bool json = false;
  bool strict = false;                 // any plausibility warning fails the run
  std::vector<FieldSetting> settings;  // in command-line order; a later one for a field wins
  // --set KEY=VALUE on a plant file, in command-line order; a later one for a key wins.
  std::vector<plant_file::KeySetting> key_settings;
  SteamModelChoice steam = SteamModelChoice::fits;  // --steam
  std::optional<DiagramRequest> diagram;
  ChartFiles charts;
  std::optional<std::string> export_plant;  // --export-plant OUT.toml
  std::optional<std::string> save_file;     // --save OUT of a report run

  // --report names a plant file (FILE ends in .toml) rather than a screen file.
  bool is_plant_file() const;
};

}  // namespace app

// A file --report reads as a plant file: its name ends in ".toml".
bool is_plant_file_name(std::string_view file);

// True when the text is a complete number: an optional sign, digits with an optional decimal
// point (at least one digit), and an optional exponent (E or D in either case, an optional
// sign, digits). Nothing else, not even a blank.
bool is_complete_number(std::string_view text);

// "N=VALUE" with N a field number 1..MAX_FIELDS written in decimal digits and VALUE a complete
// number; nothing otherwise.
std::optional<FieldSetting> parse_field_setting(std::string_view text);

// Operation code of the batch mode in the DRIVER module: a --set value beyond single range.
inline constexpr std::uint16_t OP_BATCH_SET_VALUE = 0x0B01;

// The value the editor's read-back gives for a field that shows `text`: the numeric parse,
// rounded to single precision; a value beyond the single-precision range is "Overflow".
float read_back_value(std::string_view text);

// The first setting whose field number the form does not have, if any.
std::optional<FieldSetting> first_setting_outside_form(const ScreenForm& form,
                                                       const std::vector<FieldSetting>& settings);

// Gives every set field its value, in command-line order; a value beyond the single-precision
// range raises FieldValueOverflow naming its field.
void apply_field_settings(ScreenForm& form, const std::vector<FieldSetting>& settings);

}  // namespace heatbal
