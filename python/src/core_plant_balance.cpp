#include "core_plant_balance.hpp"

#include "app/plant_json.hpp"
#include "console/escaped_text.hpp"
#include "core_failure.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "heatbal/plant_report.hpp"

namespace heatbal::python {

std::vector<std::string> CorePlantBalance::report_lines() const {
  return plant_report_lines(balance, plant->plant_file().plant.title);
}

std::string CorePlantBalance::json_text() const {
  return plant_balance_json(balance, plant->file(), plant->plant_file().plant.title).dump(2) + '\n';
}

CorePlantBalance calculate_plant_file(std::shared_ptr<const CorePlant> plant) {
  const plant_file::PlantFile& file = plant->plant_file();
  CorePlantBalance result;
  try {
    CalculationContext context;
    result.balance = plant::calculate_plant(file.plant, context);
  } catch (const plant::PlantCycleError& error) {
    // The cycle's error at the place of the key it names, as the command line reports it.
    throw CoreFailure(FailureKind::cycle,
                      error.key().empty()
                          ? escape_control_characters(plant->file()) + ": " +
                                escape_control_characters(error.what())
                          : plant_file::plant_file_error_text(
                                plant->file(), plant_file::place_of(file.places, error.key()),
                                error.key(), error.what()));
  }
  result.plant = std::move(plant);
  return result;
}

}  // namespace heatbal::python
