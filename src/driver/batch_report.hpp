#pragma once
// The batch mode's text output: report screens as plain lines.

#include <optional>
#include <string>

#include "console/screen_grid.hpp"
#include "driver/batch_session.hpp"

namespace heatbal {

// A line holding a single form feed: it goes before every report of an optimizer run, so that
// the reports separate like pages.
inline constexpr const char* PAGE_SEPARATOR = "\f\n";

// The rows a report takes on a screen: from row 1 to the second empty line below "(before aux
// loads)", or to the "Pass #" line after it. That is rows 1 to 16 (17 with the pass line),
// unless a table row widened past column 80 has gone on over the next row.
struct ReportExtent {
  int last_row = 0;
  bool has_pass_line = false;
};

// Where the report ends on the screen, or nothing when the screen shows no report.
std::optional<ReportExtent> find_report(const ScreenGrid& screen);

// The report's rows, each without its trailing blanks and ended by '\n'.
std::string report_lines(const ScreenGrid& screen);

// The report before the search, the report of every pass and the final report, each preceded
// by the page separator.
std::string optimizer_report_pages(const ScreenGrid& first_report, const OptimizerScreens& screens);

}  // namespace heatbal
