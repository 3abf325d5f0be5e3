#pragma once
// Loading the plant inputs with the evaluation of a calculation context (the public
// load_plant_inputs takes the build's default). Internal to the balance subsystem.

#include <span>

#include "heatbal/calculation_context.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal {

void load_plant_inputs(std::span<const float> field_value, PlantModel& plant,
                       PropertyEvaluation evaluation);

}  // namespace heatbal
