/*
 * Turns balance documents into report text: one function makes a page, the other joins the pages
 * of a run.
 */
#include "app/report_pages.hpp"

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
                            const std::vector<app::PassDocument>& passes) {
  // Without a final balance the passes are ignored and no separator is written.
  if (!optimized) return report_page_text(first);
  // Every page gets a separator in front, the first included: two passes give four pages and four
  // separators.
  std::string text = PAGE_SEPARATOR + report_page_text(first);
  for (const app::PassDocument& pass : passes) {
    text += PAGE_SEPARATOR + report_page_text(pass.kept, pass.number);
  }
  return text + PAGE_SEPARATOR + report_page_text(*optimized);
}

}  // namespace heatbal
