/*
 * Turns field values of a plant into what the chart tests draw: both heat balances, chart input
 * built from their documents, or an optimizer run whose passes were recorded on the way.
 */
#include "charts/chart_plants.hpp"

#include "heatbal/document/pass_documents.hpp"

namespace heatbal::chart_testing {

Balances balances_of(const PlantFields& fields) {
  return {diagram_testing::calculated_plant(fields), run_heat_balance_if97(fields)};
}

chart::CycleChartInput input_of(const Balances& balances, Models models, chart::ChartUnits units,
                                const std::string& plant_name) {
  chart::CycleChartInput input;
  // Each test excludes the opposite model, so Models::both passes both; the fits balance comes
  // first.
  if (models != Models::if97) input.balances.push_back(document::document_of(balances.fits));
  if (models != Models::fits) input.balances.push_back(document::document_of(balances.if97));
  input.plant_name = plant_name;
  input.units = units;
  return input;
}

RecordedSearch recorded_search(const PlantFields& fields) {
  PlantModel plant = diagram_testing::calculated_plant(fields);
  chart::SearchRecorder recorder(document::document_of(plant));
  // Keeps a pointer to the recorder, which therefore must be declared first and outlive it.
  document::PassDocuments<PlantModel> passes({&recorder});
  CalculationContext context;
  OptimizerResult result = optimize_extraction_pressures(plant, context, &passes);
  return {std::move(result), recorder.record()};
}

}  // namespace heatbal::chart_testing
