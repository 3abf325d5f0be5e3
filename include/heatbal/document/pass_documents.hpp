#pragma once
// The optimizer's search as front-ends read it: every trial's heater, pressure and heat rate,
// and at the end of every pass the kept balance as a document. The optimizers report their
// working balances (the fits' or IF97's); PassDocuments turns each report into this form once,
// at the optimizer's edge, for any number of listeners.
//
//   heatbal::document::PassDocuments<heatbal::PlantModel> passes({&pages, &recorder});
//   heatbal::optimize_extraction_pressures(plant, context, &passes);

#include <optional>
#include <vector>

#include "heatbal/document/balance_document.hpp"
#include "heatbal/optimizer.hpp"

namespace heatbal::document {

// One trial of the search, in double: a fits trial's floats widened exactly.
struct TrialPoint {
  int pass = 0;
  int heater = 0;
  double pressure = 0;              // the heater's trial pressure, psia
  std::optional<double> heat_rate;  // Btu/kWh; none for a trial that could not be calculated
  bool improved = false;            // kept
};

// What a listener of the search is told.
class PassObserver {
 public:
  virtual ~PassObserver() = default;
  virtual void on_trial(const TrialPoint& /*trial*/) {}
  // The end of pass `number`: its heat rate and the balance at the pressures it keeps.
  virtual void on_pass(int /*number*/, double /*heat_rate*/, const BalanceDocument& /*kept*/) {}
};

// The document of either classic working balance.
inline BalanceDocument document_of(const PlantModel& plant) {
  return document_from_fits(plant);
}
BalanceDocument document_of(const If97Balance& plant);

// An optimizer observer over a working balance that tells its listeners in document terms; a
// null listener is skipped. The kept balance is converted once per pass, whatever the number
// of listeners.
template <typename Balance>
class PassDocuments : public BasicOptimizerObserver<Balance> {
 public:
  explicit PassDocuments(const std::vector<PassObserver*>& listeners) {
    for (PassObserver* listener : listeners)
      if (listener != nullptr) listeners_.push_back(listener);
  }
  // No listener at all: the optimizer need not be observed.
  bool empty() const { return listeners_.empty(); }

  void on_trial(const BasicOptimizerTrial<Balance>& trial) override {
    TrialPoint point{trial.pass, trial.heater, static_cast<double>(trial.pressure), std::nullopt,
                     trial.improved};
    if (trial.heat_rate) point.heat_rate = static_cast<double>(*trial.heat_rate);
    for (PassObserver* listener : listeners_) listener->on_trial(point);
  }
  void on_pass(const BasicOptimizerPass<Balance>& pass) override {
    const BalanceDocument kept = document_of(*pass.kept_balance);
    for (PassObserver* listener : listeners_)
      listener->on_pass(pass.number, static_cast<double>(pass.heat_rate), kept);
  }

 private:
  std::vector<PassObserver*> listeners_;
};

}  // namespace heatbal::document
