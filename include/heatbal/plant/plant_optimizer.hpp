#pragma once
// The search over the heater pressures for any plant: the classic plant's coordinate search
// (heatbal/optimizer.hpp) over the N heater shell pressures of a plant description, each trial
// calculated by the general cycle.
//
// The same steps (a factor 1.1 up or down, in double), the same order of heaters (heater 1
// first, heaters out of service skipped) and directions, the same stop rule (a pass ending with
// exactly the heat rate of the pass before) and pass limit. A trial the cycle cannot calculate
// (a PlantCycleError: a TTD or DCA that cannot hold, pressures out of order, ...) counts as not
// better. The heater temperature limit of the plant keeps a raised heater's shell saturation
// temperature, less 10 F (50/9 K in an SI plant), below it, for every heater, open or closed.
//
//   heatbal::CalculationContext context;
//   heatbal::plant::PlantSearchBalance plant = heatbal::plant::plant_search_start(description,
//                                                                                 context);
//   heatbal::plant::PlantOptimizerResult result =
//       heatbal::plant::optimize_heater_pressures(plant, context);
//   // result.final_balance.balance is the plant balance at the kept pressures

#include <vector>

#include "heatbal/calculation_context.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/plant/plant_description.hpp"

namespace heatbal::plant {

// A plant in the search: its description at the heater pressures of state_pressure and, once
// calculated, its balance there.
struct PlantSearchBalance {
  PlantDescription plant;
  // Entry k (1..N) is heater k's shell pressure in the plant's units, 0 for a heater out of
  // service; entry 0 is unused.
  std::vector<double> state_pressure;
  double gross_heat_rate = 0;  // the balance's, Btu/kWh | kJ/kWh
  PlantBalance balance;
};

using PlantOptimizerTrial = BasicOptimizerTrial<PlantSearchBalance>;
using PlantOptimizerPass = BasicOptimizerPass<PlantSearchBalance>;
using PlantOptimizerObserver = BasicOptimizerObserver<PlantSearchBalance>;
using PlantOptimizerResult = BasicOptimizerResult<PlantSearchBalance>;

// The plant's step factor: the classic 1.1, in double.
inline constexpr double PLANT_PRESSURE_STEP_FACTOR = 1.1;

//! The plant calculated at its own heater pressures, where the search starts. Throws
//! PlantCycleError.
PlantSearchBalance plant_search_start(const PlantDescription& plant, CalculationContext& context);

//! Searches from the plant's current heater pressures; the plant must have been calculated. On
//! return it holds the kept heater pressures and heat rate (its balance is the last trial's);
//! result.final_balance is the balance at the kept pressures. A heater temperature limit whose
//! saturation temperature IF97 cannot give (a raised pressure above the critical pressure)
//! throws PlantCycleError naming heater_temperature_limit.
PlantOptimizerResult optimize_heater_pressures(PlantSearchBalance& plant,
                                               CalculationContext& context,
                                               PlantOptimizerObserver* observer = nullptr);

}  // namespace heatbal::plant
