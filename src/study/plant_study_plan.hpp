#pragma once
// What a plant file's study shows besides its keys: the plant's units, its heaters (the
// optimizer's heater_K_pressure columns) and the columns asked for.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "heatbal/plant/plant_description.hpp"
#include "study/plant_columns.hpp"

namespace heatbal {

struct PlantStudyPlan {
  plant::UnitSystem units = plant::UnitSystem::us;
  int heaters = 0;
  std::vector<PlantColumn> columns;  // --columns, before the error
};

// The plant's units and heaters, and the columns asked for, each checked against the plant: its
// streams and expansions as the file (with --set) gives them, when that plant can be
// calculated (else they are looked for case by case). What is wrong with a column otherwise.
std::variant<std::shared_ptr<const PlantStudyPlan>, std::string> plant_study_plan(
    const plant::PlantDescription& base, const std::vector<std::string>& column_names);

}  // namespace heatbal
