/*
 * Reduces study rows to what a sweep chart needs. take() turns each row into one SweepCase, and
 * sweep_chart_input() joins the gathered cases with the values of the swept fields.
 */
#include "app/sweep_chart_cases.hpp"

#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/unit_factors.hpp"

namespace heatbal::app {

void SweepChartCases::take(StudyRow&& row) {
  chart::SweepCase shown;
  if (row.result.balance) {
    row.result.balance.read(BalanceReader{[&](const plant::PlantBalance& plant) {
                                            // The chart takes heat rates in Btu/kWh and shows them
                                            // in its units.
                                            shown.heat_rate = plant.units == plant::UnitSystem::si
                                                                  ? plant.totals.gross_heat_rate /
                                                                        unit_factors::KJ_PER_BTU
                                                                  : plant.totals.gross_heat_rate;
                                            shown.generator_output = plant.totals.generator_output;
                                          },
                                          [&](const auto& classic) {
                                            shown.heat_rate = classic.gross_heat_rate;
                                            shown.generator_output = classic.generator_output;
                                          }});
  }
  // Figures read from a balance above are dropped for a failed row, so it carries its error alone.
  if (row.result.failed()) {
    shown = chart::SweepCase{};
    shown.error = row.result.error;
  }
  // Failed rows are added too, so the entries keep the order and number of the rows taken.
  cases_.push_back(std::move(shown));
}

chart::SweepChartInput sweep_chart_input(const std::vector<SweepRange>& sweeps,
                                         std::vector<chart::SweepCase> cases) {
  // Lists a sweep's values from index 0: a count of 3 gives value(0), value(1) and value(2).
  const auto swept = [](const SweepRange& range) {
    chart::SweptField field{range.field, {}};
    for (std::int64_t i = 0; i < range.count; ++i) field.values.push_back(range.value(i));
    return field;
  };
  chart::SweepChartInput input;
  // The first sweep is required, as at() throws std::out_of_range on an empty list; a second one,
  // when given, supplies the curves.
  input.x = swept(sweeps.at(0));
  if (sweeps.size() > 1) input.curves = swept(sweeps[1]);
  input.cases = std::move(cases);
  return input;
}

}  // namespace heatbal::app
