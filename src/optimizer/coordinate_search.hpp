#pragma once
// The coordinate search over the heater pressures, once for every property model.
//
// The model is a small class that knows its balance and nothing of the search:
//
//   struct Model {
//     using Balance = ...;  // PlantModel, or the balance computed with IF97 properties
//     using Error = ...;    // what a balance that cannot be calculated throws
//     void recalculate(Balance&);                   // at the balance's heater pressures
//     Number raised_pressure(Number) const;         // one step up, one step down
//     Number lowered_pressure(Number) const;
//     bool raise_within_limit(const Balance&, int heater);  // the heater temperature limit
//     int heater_count(const Balance&) const;               // heaters 1..N, in service or not
//     std::string error_report(const Error&) const;         // the failure's report line
//   };
//
// The balance holds state_pressure[k], heater k's pressure for k = 1..N (0: out of service),
// and gross_heat_rate. The search calls it directly (no virtual call), so each model's search is
// compiled for its own balance and number type; the fits' search is the same code it was before the
// IF97 model joined it.

#include <array>
#include <string>
#include <vector>

#include "heatbal/optimizer.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal::optimizer_search {

// The working state of one search.
template <typename Model>
class CoordinateSearch {
 public:
  using Balance = typename Model::Balance;
  using Number = BalanceNumber<Balance>;
  using Result = BasicOptimizerResult<Balance>;
  using Observer = BasicOptimizerObserver<Balance>;

  CoordinateSearch(Model& model, Balance& plant, Observer* observer)
      : model_(model),
        plant_(plant),
        observer_(observer),
        heater_count_(model.heater_count(plant)),
        saved_pressure_(static_cast<std::size_t>(heater_count_) + 1, Number(0)) {}

  Result run() {
    Result result;
    // A pass has settled when it ends with exactly the heat rate of the pass before; entry 0
    // of the table is never written, so every search runs at least two passes.
    std::array<Number, PASS_LIMIT + 1> pass_heat_rate{};
    for (;;) {
      pass_ += 1;
      run_pass();
      pass_heat_rate[pass_] = plant_.gross_heat_rate;
      result.pass_heat_rate.push_back(plant_.gross_heat_rate);
      // The tables hold the last trial, often a rejected one; the pass shows the kept state.
      result.final_balance = balance_at_kept_pressures();
      if (observer_ != nullptr) {
        observer_->on_pass(
            BasicOptimizerPass<Balance>{pass_, plant_.gross_heat_rate, &result.final_balance});
      }
      if (pass_heat_rate[pass_ - 1] == pass_heat_rate[pass_]) break;
      if (pass_ == PASS_LIMIT) {
        result.settled = false;
        break;
      }
    }
    result.passes = pass_;
    result.trial_balances = trial_balances_;
    return result;
  }

  // A copy of the plant recalculated at its current heater pressures.
  Balance balance_at_kept_pressures() {
    Balance kept = plant_;
    model_.recalculate(kept);
    return kept;
  }

 private:
  // One pass over the heaters in service, heater 1 first.
  void run_pass() {
    for (int heater = 1; heater <= heater_count_; ++heater) {
      if (plant_.state_pressure[heater] == 0) continue;
      vary_heater(heater);
    }
  }

  enum class TrialOutcome { improved, not_better, failed };

  // Calculates the plant at the heater's trial pressure and compares its heat rate with the
  // saved one. A trial that cannot be calculated is not better; the plant's tables and heat
  // rate go back to what they held before it, its trial pressure stays.
  TrialOutcome run_trial(int heater, TrialDirection direction) {
    const Balance before = plant_;
    std::string failure;
    try {
      model_.recalculate(plant_);
    } catch (const typename Model::Error& error) {
      failure = model_.error_report(error);
      plant_ = before;
    }
    ++trial_balances_;
    const bool failed = !failure.empty();
    const bool improved = !failed && plant_.gross_heat_rate < saved_heat_rate_;
    if (observer_ != nullptr) {
      BasicOptimizerTrial<Balance> trial;
      trial.pass = pass_;
      trial.heater = heater;
      trial.direction = direction;
      trial.pressure = plant_.state_pressure[heater];
      trial.improved = improved;
      trial.failed = failed;
      trial.error_report = failure;
      if (!failed) {
        trial.heat_rate = plant_.gross_heat_rate;
        trial.balance = &plant_;
      }
      observer_->on_trial(trial);
    }
    if (failed) return TrialOutcome::failed;
    return improved ? TrialOutcome::improved : TrialOutcome::not_better;
  }

  // Keeps the heater's pressure and heat rate from before the last trial.
  void restore_saved(int heater) {
    plant_.state_pressure[heater] = saved_pressure_[heater];
    plant_.gross_heat_rate = saved_heat_rate_;
  }

  // Raises the heater's pressure step by step while the heat rate falls; if not even the first
  // raise helped, lowers it step by step from where raising left it.
  void vary_heater(int heater) {
    Number& pressure = plant_.state_pressure[heater];
    const Number start_pressure = pressure;
    const Number start_heat_rate = plant_.gross_heat_rate;

    int raise_steps = 0;
    bool raise_failed = false;
    for (;;) {
      raise_steps += 1;
      saved_heat_rate_ = plant_.gross_heat_rate;
      saved_pressure_[heater] = pressure;
      pressure = model_.raised_pressure(saved_pressure_[heater]);
      if (!model_.raise_within_limit(plant_, heater)) {
        pressure = saved_pressure_[heater];
        break;
      }
      const TrialOutcome outcome = run_trial(heater, TrialDirection::raise);
      if (outcome != TrialOutcome::improved) {
        raise_failed = outcome == TrialOutcome::failed;
        break;
      }
    }
    if (raise_steps > 1) {
      restore_saved(heater);
      return;
    }

    // The rejected raise (if it was calculated) stays as the base: the first lowering step
    // comes back to about the starting pressure. A first raise that could not be calculated
    // leaves no base, so lowering starts from the starting pressure itself.
    if (raise_failed) pressure = start_pressure;
    for (bool first_step = true;; first_step = false) {
      saved_heat_rate_ = plant_.gross_heat_rate;
      saved_pressure_[heater] = pressure;
      pressure = model_.lowered_pressure(saved_pressure_[heater]);
      const TrialOutcome outcome = run_trial(heater, TrialDirection::lower);
      if (outcome == TrialOutcome::improved) continue;
      if (outcome == TrialOutcome::failed && first_step) {
        // Neither direction could be calculated from here: the heater keeps its pressure.
        pressure = start_pressure;
        plant_.gross_heat_rate = start_heat_rate;
      } else {
        restore_saved(heater);
      }
      return;
    }
  }

  Model& model_;
  Balance& plant_;
  Observer* observer_;
  int pass_ = 0;
  int trial_balances_ = 0;
  int heater_count_;
  std::vector<Number> saved_pressure_;  // entries 1..N
  Number saved_heat_rate_ = 0;
};

}  // namespace heatbal::optimizer_search
