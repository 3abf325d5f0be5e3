#pragma once
// Filling the plant inputs from the field values, and the heat balance of the whole cycle.

#include <span>

#include "balance/plant_model.hpp"

namespace heatbal {

// Number of field values the plant inputs are taken from.
inline constexpr int PLANT_FIELD_COUNT = 20;

// Copies field values 1..20 into the plant inputs. field_value[k] is field k (entry 0 unused);
// it must hold at least 21 entries.
void load_plant_inputs(std::span<const float> field_value, PlantModel& plant);

// Computes the whole cycle from the loaded inputs and the current heater pressures.
void run_heat_balance(PlantModel& plant);

}  // namespace heatbal
