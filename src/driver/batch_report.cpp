/*
 * Cuts the results report out of a console screen and turns it into plain lines. find_report
 * recognises a report by its heading in row 1 and finds its end from its last line of text;
 * report_lines copies the rows up to there, and optimizer_report_pages joins several such texts. A
 * screen without a report gives an empty string rather than an error, so in an optimizer run its
 * separator still appears with nothing after it.
 */
#include "driver/batch_report.hpp"

#include <algorithm>
#include <string_view>

namespace heatbal {

namespace {

constexpr std::string_view REPORT_HEADING = "LOCATION";
constexpr std::string_view LAST_TEXT_LINE = "(before aux loads)";
constexpr std::string_view PASS_LINE = "Pass #";
// The two empty lines between the last text line and the pass line.
constexpr int EMPTY_LINES_AFTER_TEXT = 2;

bool starts_with(const std::string& text, std::string_view prefix) {
  // A text shorter than the prefix simply compares unequal; no length test is needed.
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string without_leading_blanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

std::optional<ReportExtent> find_report(const ScreenGrid& screen) {
  if (!starts_with(screen.row_text(1), REPORT_HEADING)) return std::nullopt;
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    if (without_leading_blanks(screen.trimmed_row(row)) != LAST_TEXT_LINE) continue;
    ReportExtent extent;
    // With the last text line on row 14 the report ends on row 16, or on row 17 when that row
    // starts with the pass line. The minimum keeps the end on the screen when the text stands near
    // the bottom.
    extent.last_row = std::min(row + EMPTY_LINES_AFTER_TEXT, SCREEN_ROWS);
    if (extent.last_row < SCREEN_ROWS &&
        starts_with(screen.row_text(extent.last_row + 1), PASS_LINE)) {
      extent.has_pass_line = true;
      ++extent.last_row;
    }
    return extent;
  }
  return std::nullopt;
}

std::string report_lines(const ScreenGrid& screen) {
  const std::optional<ReportExtent> extent = find_report(screen);
  std::string lines;
  // Without a report the first test fails at once, so the empty extent is never dereferenced.
  for (int row = 1; extent && row <= extent->last_row; ++row) {
    lines += screen.trimmed_row(row);
    lines += '\n';
  }
  return lines;
}

std::string optimizer_report_pages(const ScreenGrid& first_report,
                                   const OptimizerScreens& screens) {
  std::string pages = PAGE_SEPARATOR + report_lines(first_report);
  for (const auto& pass_report : screens.pass_reports) {
    pages += PAGE_SEPARATOR + report_lines(pass_report);
  }
  pages += PAGE_SEPARATOR + report_lines(screens.final_report);
  return pages;
}

}  // namespace heatbal
