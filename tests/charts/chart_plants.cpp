#include "charts/chart_plants.hpp"

namespace heatbal::chart_testing {

Balances balances_of(const PlantFields& fields) {
  return {diagram_testing::calculated_plant(fields), run_heat_balance_if97(fields)};
}

chart::CycleChartInput input_of(const Balances& balances, Models models, chart::ChartUnits units,
                                const std::string& plant_name) {
  chart::CycleChartInput input;
  if (models != Models::if97) input.fits = &balances.fits;
  if (models != Models::fits) input.if97 = &balances.if97;
  input.plant_name = plant_name;
  input.units = units;
  return input;
}

RecordedSearch recorded_search(const PlantFields& fields) {
  PlantModel plant = diagram_testing::calculated_plant(fields);
  chart::SearchRecorder recorder(plant);
  CalculationContext context;
  OptimizerResult result = optimize_extraction_pressures(plant, context, &recorder);
  return {std::move(result), recorder.record()};
}

}  // namespace heatbal::chart_testing
