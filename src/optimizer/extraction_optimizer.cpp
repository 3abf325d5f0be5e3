#include <array>
#include <cstdint>

#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "steam/extended_math.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {
namespace {

// A raised heater must stay this far below the temperature limit [F].
constexpr float HEATER_TEMP_ALLOWANCE = 10;

// Operation codes of the optimizer's run-time errors: a trial pressure beyond the single range.
constexpr std::uint16_t OP_RAISE_PRESSURE = 0x0001;
constexpr std::uint16_t OP_LOWER_PRESSURE = 0x0002;

float raised_pressure(float pressure) {
  return store(lit(pressure) * lit(PRESSURE_STEP_FACTOR), {Module::report, OP_RAISE_PRESSURE});
}

float lowered_pressure(float pressure) {
  return store(lit(pressure) / lit(PRESSURE_STEP_FACTOR), {Module::report, OP_LOWER_PRESSURE});
}

// The working state of one search.
class Search {
 public:
  Search(PlantModel& plant, CalculationContext& context, OptimizerObserver* observer)
      : plant_(plant), context_(context), observer_(observer) {}

  OptimizerResult run() {
    OptimizerResult result;
    // A pass has settled when it ends with exactly the heat rate of the pass before; entry 0
    // of the table is never written, so every search runs at least two passes.
    std::array<float, PASS_LIMIT + 1> pass_heat_rate{};
    for (;;) {
      pass_ += 1;
      run_pass();
      pass_heat_rate[pass_] = plant_.gross_heat_rate;
      result.pass_heat_rate.push_back(plant_.gross_heat_rate);
      // The tables hold the last trial, often a rejected one; the pass shows the kept state.
      result.final_balance = balance_at_kept_pressures(plant_, context_);
      if (observer_ != nullptr) {
        observer_->on_pass(OptimizerPass{pass_, plant_.gross_heat_rate, &result.final_balance});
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

 private:
  // One pass over the heaters in service, heater 1 first.
  void run_pass() {
    for (int heater = 1; heater <= HEATER_COUNT; ++heater) {
      if (plant_.state_pressure[heater] == 0) continue;
      vary_heater(heater);
    }
  }

  // Calculates the plant at the heater's trial pressure; true when its heat rate is below the
  // saved one.
  bool run_trial(int heater, TrialDirection direction) {
    run_heat_balance(plant_, context_);
    ++trial_balances_;
    const bool improved = plant_.gross_heat_rate < saved_heat_rate_;
    if (observer_ != nullptr) {
      observer_->on_trial(OptimizerTrial{pass_, heater, direction, plant_.state_pressure[heater],
                                         plant_.gross_heat_rate, improved, &plant_});
    }
    return improved;
  }

  // A raised trial is calculated only while its saturation temperature less the allowance is
  // below the limit; a limit of 0 means none.
  bool raise_within_limit(int heater) {
    if (plant_.heater_temp_limit == 0) return true;
    const float trial_sat_temp = sat_temp(plant_.state_pressure[heater], context_.evaluation());
    return lit(trial_sat_temp) - lit(HEATER_TEMP_ALLOWANCE) < lit(plant_.heater_temp_limit);
  }

  // Keeps the heater's pressure and heat rate from before the last trial.
  void restore_saved(int heater) {
    plant_.state_pressure[heater] = saved_pressure_[heater];
    plant_.gross_heat_rate = saved_heat_rate_;
  }

  // Raises the heater's pressure step by step while the heat rate falls; if not even the first
  // raise helped, lowers it step by step from where raising left it.
  void vary_heater(int heater) {
    float& pressure = plant_.state_pressure[heater];

    int raise_steps = 0;
    for (;;) {
      raise_steps += 1;
      saved_heat_rate_ = plant_.gross_heat_rate;
      saved_pressure_[heater] = pressure;
      pressure = raised_pressure(saved_pressure_[heater]);
      if (!raise_within_limit(heater)) {
        pressure = saved_pressure_[heater];
        break;
      }
      if (!run_trial(heater, TrialDirection::raise)) break;
    }
    if (raise_steps > 1) {
      restore_saved(heater);
      return;
    }

    // The rejected raise (if it was calculated) stays as the base: the first lowering step
    // comes back to about the starting pressure.
    for (;;) {
      saved_heat_rate_ = plant_.gross_heat_rate;
      saved_pressure_[heater] = pressure;
      pressure = lowered_pressure(saved_pressure_[heater]);
      if (!run_trial(heater, TrialDirection::lower)) {
        restore_saved(heater);
        return;
      }
    }
  }

  PlantModel& plant_;
  CalculationContext& context_;
  OptimizerObserver* observer_;
  int pass_ = 0;
  int trial_balances_ = 0;
  std::array<float, HEATER_COUNT + 1> saved_pressure_{};  // entries 1..4
  float saved_heat_rate_ = 0;
};

}  // namespace

PlantModel balance_at_kept_pressures(const PlantModel& plant, CalculationContext& context) {
  PlantModel kept = plant;
  run_heat_balance(kept, context);
  return kept;
}

OptimizerResult optimize_extraction_pressures(PlantModel& plant, CalculationContext& context,
                                              OptimizerObserver* observer) {
  return Search(plant, context, observer).run();
}

}  // namespace heatbal
