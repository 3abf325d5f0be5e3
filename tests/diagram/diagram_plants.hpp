#pragma once
// Real balances for the diagram tests: field values of a plant run through the heat balance.

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "diagram/diagram_input.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal::diagram_testing {

// Field values 1..20 of a plant; entry k is field k (entry 0 unused).
using PlantFields = std::array<float, 21>;

// The sample plant of hb.scr: 1000 F, 1450 psia, 480000 lb/h, heaters at 380, 170, 55 and
// 12 psia, reheat.
PlantFields sample_fields();

// The sample plant with some fields changed: {field number, value}.
PlantFields sample_with(std::initializer_list<std::pair<int, float>> changes);

// The sample plant with heater k present when bit k - 1 of `heaters` is set, and reheat on or
// off.
PlantFields heater_combination(unsigned heaters, bool reheat);

// The plant model after its heat balance (the one place the tests call the calculation).
PlantModel calculated_plant(const PlantFields& fields);

// Calculates the plant and returns what its diagram shows.
diagram::DiagramInput balanced_input(const PlantFields& fields,
                                     const std::string& plant_name = "hb.scr");

// What the diagram of the optimizer's final balance of the plant shows.
diagram::DiagramInput optimized_input(const PlantFields& fields);

}  // namespace heatbal::diagram_testing
