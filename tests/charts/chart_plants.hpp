#pragma once
// Real balances for the chart tests: field values of a plant run through the fits' and IF97's
// heat balance, and an optimizer run recorded for the search chart.

#include <string>

#include "diagram/diagram_plants.hpp"
#include "heatbal/chart/cycle_charts.hpp"
#include "heatbal/chart/search_chart.hpp"
#include "heatbal/optimizer.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal::chart_testing {

using diagram_testing::heater_combination;
using diagram_testing::PlantFields;
using diagram_testing::sample_fields;
using diagram_testing::sample_with;

// Both balances of one plant.
struct Balances {
  PlantModel fits;
  If97Balance if97;
};
Balances balances_of(const PlantFields& fields);

// The chart input of the fits balance, the IF97 balance or both.
enum class Models { fits, if97, both };
chart::CycleChartInput input_of(const Balances& balances, Models models,
                                chart::ChartUnits units = chart::ChartUnits::us,
                                const std::string& plant_name = "hb.scr");

// An optimizer run of the plant with its search recorded.
struct RecordedSearch {
  OptimizerResult result;
  chart::SearchRecord record;
};
RecordedSearch recorded_search(const PlantFields& fields);

}  // namespace heatbal::chart_testing
