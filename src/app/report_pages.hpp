#pragma once
// The classic plant's report pages, read from its balance documents: one page as the screen
// shows it (with IF97 properties followed by the properties line), and the pages of a whole
// run, the optimizer's passes among them.

#include <optional>
#include <string>
#include <vector>

#include "app/run_outcome.hpp"
#include "heatbal/document/balance_document.hpp"

namespace heatbal {

// One report page, row by row without trailing blanks; an IF97 balance's page ends with the
// properties line.
std::string report_page_text(const document::BalanceDocument& balance,
                             std::optional<int> pass = std::nullopt);

// The report of a run: the first balance's page alone; after the optimizer, each page after a
// separator: the first balance's, every pass's, and the final balance's.
std::string run_report_text(const document::BalanceDocument& first,
                            const document::BalanceDocument* optimized,
                            const std::vector<app::PassDocument>& passes);

}  // namespace heatbal
