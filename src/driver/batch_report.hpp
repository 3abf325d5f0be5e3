#pragma once
// The batch mode's text output: report screens as plain lines.

#include <string>

#include "console/screen_grid.hpp"
#include "driver/batch_session.hpp"

namespace heatbal {

// The report fills rows 1 to 16; while optimizing the "Pass #" line stands on row 17.
inline constexpr int REPORT_LAST_ROW = 16;
inline constexpr int PASS_REPORT_LAST_ROW = 17;

// A line holding a single form feed: it goes before every report of an optimizer run, so that
// the reports separate like pages.
inline constexpr const char* PAGE_SEPARATOR = "\f\n";

// Rows 1 to `last_row` of the screen, each without its trailing blanks and ended by '\n'.
std::string screen_lines(const ScreenGrid& screen, int last_row);

// The report before the search, the report of every pass and the final report, each preceded
// by the page separator.
std::string optimizer_report_pages(const ScreenGrid& first_report, const OptimizerScreens& screens);

}  // namespace heatbal
