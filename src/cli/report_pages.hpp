#pragma once
// The classic plant's report pages, read from its balance document: one page as the screen
// shows it (with IF97 properties followed by the properties line), the pages of the
// optimizer's passes, and the pages of a whole run.

#include <optional>
#include <string>

#include "cli/batch_outcome.hpp"
#include "heatbal/document/balance_document.hpp"
#include "heatbal/optimizer.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal {

// The document of either classic balance.
inline document::BalanceDocument document_of(const PlantModel& plant) {
  return document::document_from_fits(plant);
}
inline document::BalanceDocument document_of(const If97Balance& plant) {
  return document::document_from_if97(plant);
}

// One report page, row by row without trailing blanks; an IF97 balance's page ends with the
// properties line.
std::string report_page_text(const document::BalanceDocument& balance,
                             std::optional<int> pass = std::nullopt);

// The IF97 balance's page (the properties line included).
inline std::string if97_report_text(const If97Balance& plant,
                                    std::optional<int> pass = std::nullopt) {
  return report_page_text(document_of(plant), pass);
}

// Collects the report page of every pass of either property model's optimizer.
template <typename Balance>
class PassPages : public BasicOptimizerObserver<Balance> {
 public:
  void on_pass(const BasicOptimizerPass<Balance>& pass) override {
    pages += PAGE_SEPARATOR + report_page_text(document_of(*pass.kept_balance), pass.number);
  }
  std::string pages;
};

// The report of a run: the first balance's page alone; after the optimizer, each page after a
// separator: the first balance's, every pass's, and the final balance's.
std::string run_report_text(const document::BalanceDocument& first,
                            const document::BalanceDocument* optimized,
                            const std::string& pass_pages);

}  // namespace heatbal
