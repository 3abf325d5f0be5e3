#pragma once
// The search over the heater pressures with balances computed with IF97 properties: the
// fits' search (heatbal/optimizer.hpp), step for step, on an If97Balance.
//
// The same steps (a factor 1.1 up or down, here in double), the same order of heaters and
// directions, the same stop rule (a pass ending with exactly the heat rate of the pass before)
// and the same pass limit; a trial that cannot be calculated (an If97CycleError) counts as not
// better. The heater temperature limit compares IF97's saturation temperature.
//
//   heatbal::If97Balance plant = heatbal::run_heat_balance_if97(field_values);
//   heatbal::If97OptimizerResult result = heatbal::optimize_extraction_pressures(plant);

#include "heatbal/optimizer.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal {

using If97OptimizerTrial = BasicOptimizerTrial<If97Balance>;
using If97OptimizerPass = BasicOptimizerPass<If97Balance>;
using If97OptimizerObserver = BasicOptimizerObserver<If97Balance>;
using If97OptimizerResult = BasicOptimizerResult<If97Balance>;

// The IF97 step factor: the fits' 1.1, in double.
inline constexpr double IF97_PRESSURE_STEP_FACTOR = 1.1;

//! Searches from the plant's current heater pressures; the plant must have been calculated.
//! On return the plant holds the kept heater pressures and heat rate, as with the fits. A
//! heater temperature limit whose saturation temperature IF97 cannot give (a trial pressure
//! above the critical pressure) throws If97CycleError.
If97OptimizerResult optimize_extraction_pressures(If97Balance& plant,
                                                  If97OptimizerObserver* observer = nullptr);
//! The same with every balance's property calls through the context: trials that repeat a
//! state reuse its properties, with the same doubles as the search above.
If97OptimizerResult optimize_extraction_pressures(If97Balance& plant, CalculationContext& context,
                                                  If97OptimizerObserver* observer = nullptr);

//! A copy of the plant recalculated at its current heater pressures.
If97Balance balance_at_kept_pressures(const If97Balance& plant);
If97Balance balance_at_kept_pressures(const If97Balance& plant, CalculationContext& context);

}  // namespace heatbal
