/*
 * Builds the text of a report page from a balance document and joins the pages of a whole run.
 */
#include "cli/report_pages.hpp"

#include "heatbal/results_report.hpp"

namespace heatbal {

std::string report_page_text(const document::BalanceDocument& balance, std::optional<int> pass) {
  std::string page = screen_text(results_report_lines(balance, pass));
  if (balance.property_model == document::PropertyModel::if97) {
    page += std::string(IF97_PROPERTIES_LINE) + '\n';
  }
  return page;
}

std::string run_report_text(const document::BalanceDocument& first,
                            const document::BalanceDocument* optimized,
                            const std::string& pass_pages) {
  if (!optimized) return report_page_text(first);
  // pass_pages goes in unchanged: each page that PassPages collects already begins with a
  // separator, so adding one here would double it.
  return PAGE_SEPARATOR + report_page_text(first) + pass_pages + PAGE_SEPARATOR +
         report_page_text(*optimized);
}

}  // namespace heatbal
