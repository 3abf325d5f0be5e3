/*
 * Picks the one case of a study to draw while its rows pass through take(). It holds at most one
 * row, and nothing_to_draw() words the reason when none was held.
 */
#include "app/study_diagram.hpp"

namespace heatbal::app {

namespace {

double heat_rate(const StudyRow& row) {
  return row.result.balance.read(
      BalanceReader{[](const plant::PlantBalance& plant) { return plant.totals.gross_heat_rate; },
                    [](const auto& classic) { return double{classic.gross_heat_rate}; }});
}

}  // namespace

void DiagramCaseKeeper::take(StudyRow&& row) {
  if (which_ > 0 && row.number != which_) return;
  // A failed row leaves here, before heat_rate() would read its balance.
  if (row.result.failed()) {
    if (which_ > 0) chosen_error_ = row.result.error;
    return;
  }
  // With rates 9000, 8900 and 8900 the second row stays, since the third is not lower.
  if (which_ == 0 && kept_ && !(heat_rate(row) < heat_rate(*kept_))) return;
  kept_ = std::move(row);
  kept_->text.clear();
}

std::string DiagramCaseKeeper::nothing_to_draw() const {
  if (which_ == 0) return "--diagram-case best: no case of the study was calculated";
  const std::string which = "--diagram-case " + std::to_string(which_) + ": ";
  if (!chosen_error_.empty()) return which + "the case was not calculated: " + chosen_error_;
  return which + "the study has no case " + std::to_string(which_);
}

}  // namespace heatbal::app
