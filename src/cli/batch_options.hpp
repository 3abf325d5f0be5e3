#pragma once
// The command line of the batch mode: what to load, what to print, which fields to change.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chart_files.hpp"
#include "cli/diagram_file.hpp"
#include "cli/steam_option.hpp"
#include "cli/study_options.hpp"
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

struct BatchOptions {
  std::string report_file;
  bool optimize = false;
  bool json = false;
  bool strict = false;                 // any plausibility warning fails the run
  std::vector<FieldSetting> settings;  // in command-line order; a later one for a field wins
  // --set KEY=VALUE on a plant file, in command-line order; a later one for a key wins.
  std::vector<plant_file::KeySetting> key_settings;
  SteamChoice steam = SteamChoice::fits;    // --steam
  std::optional<DiagramRequest> diagram;    // drawn before anything is printed
  ChartFiles charts;                        // drawn before anything is printed
  StudyOptions study;                       // --sweep, --cases, --format, --jobs, --save
  std::optional<std::string> export_plant;  // --export-plant OUT.toml
  // Every file the run writes, in the order it writes them (the option table's).
  std::vector<app::NamedFile> outputs;

  // --report names a plant file (FILE ends in .toml) rather than a screen file.
  bool is_plant_file() const;
};

// A file --report reads as a plant file: its name ends in ".toml".
bool is_plant_file_name(std::string_view file);

// "heatbal 1.0.0", with " (git REVISION)" when built from a checkout.
std::string version_text();

// True when the text is a complete number: an optional sign, digits with an optional decimal
// point (at least one digit), and an optional exponent (E or D in either case, an optional
// sign, digits). Nothing else, not even a blank.
bool is_complete_number(std::string_view text);

// "N=VALUE" with N a field number 1..MAX_FIELDS written in decimal digits and VALUE a complete
// number; nothing otherwise.
std::optional<FieldSetting> parse_field_setting(std::string_view text);

// Writes a usage error as the command-line parser does: the message, then the hint to --help.
// The message is escaped (console/escaped_text.hpp): it names files and repeats arguments.
void report_usage_error(std::ostream& err, std::string_view message);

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
