#pragma once
// The screen form: the lines of the screen file and the table of its fields (one per colon).

#include <array>
#include <cstdint>
#include <string>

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

}  // namespace heatbal
