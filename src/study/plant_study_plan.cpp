/*
 * Turns the column names asked of a plant file's study into parsed columns, with the base plant
 * calculated once beforehand because a name is parsed against the shape of the plant's results.
 */
#include "study/plant_study_plan.hpp"

#include <optional>
#include <utility>

#include "heatbal/calculation_context.hpp"
#include "heatbal/plant/plant_cycle.hpp"

namespace heatbal {

std::variant<std::shared_ptr<const PlantStudyPlan>, std::string> plant_study_plan(
    const plant::PlantDescription& base, const std::vector<std::string>& column_names) {
  auto plan = std::make_shared<PlantStudyPlan>();
  plan->units = base.units;
  plan->heaters = static_cast<int>(base.heaters.size());
  // Without asked columns the calculation is skipped, and units and heaters are all the plan
  // needs.
  if (column_names.empty()) return plan;
  PlantColumnShape shape{base.units, plan->heaters, std::nullopt, std::nullopt};
  try {
    CalculationContext context;
    shape = plant_column_shape(plant::calculate_plant(base, context), plan->heaters);
  } catch (const plant::PlantCycleError&) {
    // The shape stays what the description alone tells.
  }
  for (const std::string& name : column_names) {
    auto column = parse_plant_column(name, shape);
    // The first name that does not parse ends the work with its message, and the partly filled
    // plan is dropped.
    if (auto* problem = std::get_if<std::string>(&column)) return std::move(*problem);
    plan->columns.push_back(std::get<PlantColumn>(std::move(column)));
  }
  return plan;
}

}  // namespace heatbal
