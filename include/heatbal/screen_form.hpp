#pragma once
// The screen form: the lines of the screen file and the table of its fields (one per colon).
//
//   std::string bytes = ...;  // the screen file's contents, read by the caller
//   heatbal::ScreenForm form = heatbal::read_screen_form(bytes);
//   // form.field_value[k] is field k (1..form.field_count); fields 1 to 20 are the plant data

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace heatbal {

inline constexpr int MAX_LINES = 24;
inline constexpr int MAX_FIELDS = 100;
inline constexpr const char* DEFAULT_SCREEN_FILE = "hb.scr";

// Tables are indexed from 1, as the form numbers its lines and fields; entry 0 is unused.
struct ScreenForm {
  std::array<std::string, MAX_LINES + 1> form_lines{};
  std::int16_t line_count = 0;
  std::array<std::int16_t, MAX_FIELDS + 1> field_row{};
  std::array<std::int16_t, MAX_FIELDS + 1> field_col{};
  std::array<float, MAX_FIELDS + 1> field_value{};
  std::int16_t field_count = 0;
};

// The form of a screen file's bytes with the field values an immediate Esc in the editor reads
// back: the file is shown on an 80x25 screen, the editor's two messages are written on rows 23
// and 24 over whatever stands there, and every field's value is read from the screen text after
// its colon through column 79. Throws RunTimeError for a file the form cannot hold (no data,
// more than 24 lines or 100 fields) and for a value beyond the single-precision range.
ScreenForm read_screen_form(std::string_view bytes);

}  // namespace heatbal
