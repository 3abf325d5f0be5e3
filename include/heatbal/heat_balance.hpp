#pragma once
// The heat balance of the whole cycle from the plant's field values.
//
//   heatbal::CalculationContext context;
//   heatbal::PlantModel plant = heatbal::calculate_balance(field_values, context);
//   // plant.generator_output [kW], plant.gross_heat_rate [Btu/kWh], plant.state_* tables
//
// A failing operation (a pressure of 0 under a logarithm, a division by zero, a value beyond the
// single-precision range) throws RunTimeError naming where it arose.

#include <span>

#include "heatbal/calculation_context.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal {

// Number of field values the plant inputs are taken from.
inline constexpr int PLANT_FIELD_COUNT = 20;

// Copies field values 1..20 into the plant inputs. field_value[k] is field k (entry 0 unused);
// it must hold at least 21 entries.
void load_plant_inputs(std::span<const float> field_value, PlantModel& plant);

// Computes the whole cycle from the loaded inputs and the current heater pressures. The tables
// of an earlier calculation of the same plant are the starting values of its exit iterations,
// as when the optimizer recalculates a plant at new heater pressures.
void run_heat_balance(PlantModel& plant, CalculationContext& context);

// The plant inputs loaded from the field values and calculated once.
PlantModel calculate_balance(std::span<const float> field_value, CalculationContext& context);

}  // namespace heatbal
