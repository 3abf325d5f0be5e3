#pragma once
// What a plant file's study shows besides its keys: the plant's units, its heaters (the
// optimizer's heater_K_pressure columns) and the columns asked for.

#include <vector>

#include "heatbal/plant/plant_description.hpp"
#include "study/plant_columns.hpp"

namespace heatbal {

struct PlantStudyPlan {
  plant::UnitSystem units = plant::UnitSystem::us;
  int heaters = 0;
  std::vector<PlantColumn> columns;  // --columns, before the error
};

}  // namespace heatbal
