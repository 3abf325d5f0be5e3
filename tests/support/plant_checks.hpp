#pragma once
// Checks on a calculated plant shared by the sweep test and the calculation fuzzer.

#include <algorithm>
#include <cmath>
#include <span>

#include "heatbal/plant_model.hpp"

namespace heatbal::checks {

inline bool all_finite(std::span<const float> values) {
  return std::ranges::all_of(values, [](float value) { return std::isfinite(value); });
}

// True when every table entry and scalar of the plant is a finite number.
inline bool plant_is_finite(const PlantModel& plant) {
  const float scalars[] = {plant.boiler_efficiency,      plant.turbine_efficiency,
                           plant.generator_efficiency,   plant.reheat_flag,
                           plant.heater_temp_limit,      plant.hot_reheat_pressure,
                           plant.hot_reheat_temperature, plant.hot_reheat_enthalpy,
                           plant.flash_fraction,         plant.blowdown_return_enthalpy,
                           plant.generator_output,       plant.boiler_heat_input,
                           plant.reheat_heat_input,      plant.gross_heat_rate};
  return all_finite(scalars) && all_finite(plant.leakoff_flow) &&
         all_finite(plant.state_pressure) && all_finite(plant.state_temperature) &&
         all_finite(plant.state_enthalpy) && all_finite(plant.state_flow) &&
         all_finite(plant.state_quality) && all_finite(plant.section_enthalpy_drop) &&
         all_finite(plant.section_power);
}

}  // namespace heatbal::checks
