#include "driver/warning_lines.hpp"

#include <algorithm>
#include <string>

namespace heatbal {
namespace {

// The report's last two lines are empty: the warnings start there.
constexpr int ROWS_ABOVE_CURSOR = 2;
constexpr int WARNING_COLOR = 13;
constexpr int WIDEST_WARNING = 79;

std::string fitted(std::string text) {
  if (text.size() > static_cast<std::size_t>(WIDEST_WARNING)) text.resize(WIDEST_WARNING);
  return text;
}

}  // namespace

void show_warnings_under_report(Console& console,
                                const std::vector<PlausibilityWarning>& warnings) {
  if (warnings.empty()) return;
  const int row = console.cursor_row();
  const int col = console.cursor_col();
  const int color = console.color();
  const int first_row = std::max(1, row - ROWS_ABOVE_CURSOR);
  const int last_row = std::min(SCREEN_ROWS - 1, first_row + WARNING_ROWS - 1);
  const int rows = last_row - first_row + 1;
  const int count = static_cast<int>(warnings.size());
  // When not all fit, the last row says how many are left out.
  const int shown = count <= rows ? count : rows - 1;
  console.set_color(WARNING_COLOR);
  for (int k = 0; k < shown; ++k) {
    console.set_cursor(first_row + k, 1);
    console.write_text(fitted("Warning: " + warnings[static_cast<std::size_t>(k)].text), false);
  }
  if (shown < count) {
    console.set_cursor(first_row + shown, 1);
    console.write_text(fitted("... and " + std::to_string(count - shown) +
                              " more warnings (heatbal --report FILE lists them all)"),
                       false);
  }
  console.set_color(color);
  console.set_cursor(row, col);
}

}  // namespace heatbal
