/*
 * Turns the balance a case holds into a balance document: the variant inside CaseBalance picks the
 * overload for its model, and an empty case throws before any overload runs.
 */
#include "study/case_balance.hpp"

namespace heatbal {

namespace {

struct DocumentOf {
  document::BalanceDocument operator()(const PlantModel& fits) const {
    return document::document_from_fits(fits);
  }
  document::BalanceDocument operator()(const If97Balance& if97) const {
    return document::document_from_if97(if97);
  }
  document::BalanceDocument operator()(const plant::PlantBalance& plant) const {
    return document::document_from_plant(plant);
  }
};

}  // namespace

document::BalanceDocument CaseBalance::document() const {
  return read(DocumentOf{});
}

}  // namespace heatbal
