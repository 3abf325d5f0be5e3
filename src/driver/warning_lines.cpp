#include "driver/warning_lines.hpp"

#include <algorithm>
#include <string>

namespace heatbal {
namespace {

// The report's last two lines are empty: the warnings start there.
constexpr int ROWS_ABOVE_CURSOR = 2;
constexpr int WARNING_COLOR = 13;
// Column 80 stays free, so that no row of the warnings wraps.
constexpr std::size_t WIDEST_ROW = SCREEN_COLS - 1;
constexpr const char* LEAD = "Warning: ";
constexpr std::size_t INDENT = 9;  // continuation rows start under the text after LEAD

// The rows of one warning: "Warning: " and its text, broken at blanks into rows of at most 79
// columns, each further row indented under the first row's text. A word longer than a row is
// cut.
std::vector<std::string> warning_rows(const std::string& text) {
  std::vector<std::string> rows;
  std::string row = LEAD;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const bool row_has_text = row.size() > INDENT;
    const std::size_t needed = row.size() + (row_has_text ? 1 : 0) + word.size();
    if (needed > WIDEST_ROW && row_has_text) {
      rows.push_back(row);
      row = std::string(INDENT, ' ');
      continue;  // the same word again, on the new row
    }
    if (row_has_text) row += ' ';
    row += word.substr(0, WIDEST_ROW - row.size());
    start = end + 1;
  }
  rows.push_back(row);
  return rows;
}

}  // namespace

void show_warnings_on_rows(Console& console, const std::vector<PlausibilityWarning>& warnings,
                           int first_row, int last_row) {
  if (warnings.empty() || last_row < first_row) return;
  const int row = console.cursor_row();
  const int col = console.cursor_col();
  const int color = console.color();
  const int rows = last_row - first_row + 1;

  // Whole warnings only, as many as fit; when not all do, the last row says how many are left.
  std::vector<std::string> shown;
  std::size_t count = 0;
  for (; count < warnings.size(); ++count) {
    const std::vector<std::string> more = warning_rows(warnings[count].text);
    const bool last = count + 1 == warnings.size();
    const int room = rows - (last ? 0 : 1);
    if (static_cast<int>(shown.size() + more.size()) > room) break;
    shown.insert(shown.end(), more.begin(), more.end());
  }
  if (count < warnings.size()) {
    const std::size_t left = warnings.size() - count;
    shown.push_back("... and " + std::to_string(left) +
                    (left == 1 ? " more warning" : " more warnings") +
                    " (heatbal --report FILE lists them all)");
  }

  console.set_color(WARNING_COLOR);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    console.set_cursor(first_row + static_cast<int>(k), 1);
    console.write_text(shown[k].substr(0, WIDEST_ROW), false);
  }
  console.set_color(color);
  console.set_cursor(row, col);
}

void show_warnings_under_report(Console& console,
                                const std::vector<PlausibilityWarning>& warnings) {
  const int first_row = std::max(1, console.cursor_row() - ROWS_ABOVE_CURSOR);
  const int last_row = std::min(SCREEN_ROWS - 1, first_row + WARNING_ROWS - 1);
  show_warnings_on_rows(console, warnings, first_row, last_row);
}

void show_warnings_on_form(Console& console, const std::vector<PlausibilityWarning>& warnings) {
  // The rows under the form's last text, one left blank, down to the row above the editor's
  // messages.
  constexpr int LAST_FORM_ROW = SCREEN_ROWS - 3;
  int last_text_row = 0;
  for (int row = 1; row <= LAST_FORM_ROW; ++row) {
    for (int col = 1; col <= SCREEN_COLS; ++col) {
      if (console.read_screen_char(row, col) != ' ') {
        last_text_row = row;
        break;
      }
    }
  }
  show_warnings_on_rows(console, warnings, last_text_row + 2, LAST_FORM_ROW);
}

}  // namespace heatbal
