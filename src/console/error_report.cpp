#include "console/error_report.hpp"

#include <string>

namespace heatbal {

namespace {

// Column 80 stays free, so that the row does not wrap.
constexpr std::size_t WIDEST_ROW = SCREEN_COLS - 1;
constexpr int CAUSE_ROWS_BELOW_CLOSING = 2;

// Writes "Cause: ..." on its row below the closing text and leaves the cursor where it was.
void show_cause(Console& console, std::string_view cause) {
  const int row = console.cursor_row() + CAUSE_ROWS_BELOW_CLOSING;
  if (cause.empty() || row > SCREEN_ROWS) return;
  const int col = console.cursor_col();
  console.set_cursor(row, 1);
  console.write_text(("Cause: " + std::string(cause)).substr(0, WIDEST_ROW), false);
  console.set_cursor(row - CAUSE_ROWS_BELOW_CLOSING, col);
}

}  // namespace

void show_error_report(Console& console, const RunTimeError& error, std::string_view closing,
                       std::string_view cause) {
  show_problem_report(console, error.report_line(), closing, cause);
}

void show_problem_report(Console& console, std::string_view line, std::string_view closing,
                         std::string_view cause) {
  console.write_text("", true);
  console.write_text(line, true);
  console.write_text("", true);
  console.write_text(closing, false);
  show_cause(console, cause);
  console.pause_and_flush_keys();
  console.wait_key();
  console.write_text("", true);
}

}  // namespace heatbal
