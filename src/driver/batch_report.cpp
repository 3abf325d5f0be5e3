#include "driver/batch_report.hpp"

namespace heatbal {

std::string screen_lines(const ScreenGrid& screen, int last_row) {
  std::string lines;
  for (int row = 1; row <= last_row; ++row) {
    lines += screen.trimmed_row(row);
    lines += '\n';
  }
  return lines;
}

std::string optimizer_report_pages(const ScreenGrid& first_report,
                                   const OptimizerScreens& screens) {
  std::string pages = PAGE_SEPARATOR + screen_lines(first_report, REPORT_LAST_ROW);
  for (const auto& pass_report : screens.pass_reports) {
    pages += PAGE_SEPARATOR + screen_lines(pass_report, PASS_REPORT_LAST_ROW);
  }
  pages += PAGE_SEPARATOR + screen_lines(screens.final_report, REPORT_LAST_ROW);
  return pages;
}

}  // namespace heatbal
