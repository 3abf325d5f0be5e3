// The search chart of a plant file's search: a line per heater for any number of heaters, each
// ending on its label, and no label over another, a point, or the plot area's edge, for
// generated plants of 1 to 10 heaters (US and SI) and the seven-heater unit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "charts/chart_test_support.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/chart/search_chart.hpp"
#include "heatbal/plant/plant_optimizer.hpp"
#include "plant_cycle/example_plants.hpp"
#include "render/pango_text_measurer.hpp"

namespace heatbal::chart_testing {
namespace {

using namespace heatbal::plant;

// A reheat unit with `count` heaters, their shell pressures falling geometrically from 900 to
// 6 psia, the middle one a deaerator from three heaters on.
PlantDescription generated_plant(int count, UnitSystem units) {
  PlantDescription plant;
  plant.title = std::to_string(count) + " heaters";
  plant.units = UnitSystem::us;
  plant.boiler = {2400, 1000, 3.0e6, 0.89, 0, 1, 0, 0};
  plant.turbine.efficiency = 0.87;
  plant.condenser.pressure_inhg = 2.0;
  if (count >= 2) {
    Reheat reheat;
    reheat.after_heater = 1;
    reheat.pressure_ratio = 0.92;
    plant.reheat = reheat;
  }
  Pumps pumps;
  pumps.efficiency = 0.83;
  pumps.feed_pressure = 2700;
  plant.pumps = pumps;
  const int open = count >= 3 ? count / 2 : -1;
  for (int k = 0; k < count; ++k) {
    const double pressure =
        count == 1 ? 200 : 900 * std::pow(6.0 / 900, double(k) / double(count - 1));
    Heater heater = plant_testing::closed_heater(
        "", pressure, 5, 10, k + 1 == count ? DrainRoute::condenser : DrainRoute::cascade);
    if (k == open) {
      heater = Heater{};
      heater.type = HeaterType::open;
      heater.pressure = pressure;
    }
    plant.heaters.push_back(heater);
  }
  if (units == UnitSystem::si) {
    // The same plant in SI: bar, C, kg/s, K.
    constexpr double BAR_PER_PSI = 0.0689475729;
    plant.units = UnitSystem::si;
    plant.boiler.pressure *= BAR_PER_PSI;
    plant.boiler.temperature = (plant.boiler.temperature - 32) / 1.8;
    plant.boiler.flow *= 0.45359237 / 3600;
    plant.pumps->feed_pressure = *plant.pumps->feed_pressure * BAR_PER_PSI;
    for (Heater& heater : plant.heaters) {
      heater.pressure *= BAR_PER_PSI;
      if (heater.ttd) heater.ttd = *heater.ttd / 1.8;
      if (heater.dca) heater.dca = *heater.dca / 1.8;
    }
  }
  return plant;
}

chart::SearchRecord recorded(const PlantDescription& description) {
  CalculationContext context;
  PlantSearchBalance plant = plant_search_start(description, context);
  chart::PlantSearchRecorder recorder(plant);
  optimize_heater_pressures(plant, context, &recorder);
  return recorder.record();
}

void expect_clean_chart(const chart::SearchRecord& record, chart::ChartUnits units, int heaters,
                        const std::string& what) {
  const render::PangoTextMeasurer measurer;
  const chart::Chart chart = chart::search_chart(record, "plant.toml", units);
  ASSERT_EQ(chart.panels.size(), 2u);
  EXPECT_EQ(chart.panels[1].curves.size(), std::size_t(heaters)) << what;
  const drawing::Scene scene = chart::layout_chart(chart, measurer);
  for (const std::string& problem : label_overlaps(scene, {"search.trial", "search.heater"})) {
    ADD_FAILURE() << what << ": " << problem;
  }
  int heater_labels = 0;
  for (const drawing::Label* label : plot_labels(scene)) {
    if (label->text.rfind("heater ", 0) == 0) ++heater_labels;
  }
  EXPECT_EQ(heater_labels, heaters) << what;
}

TEST(PlantSearchChart, EveryHeaterHasItsLineAndLabelAndNoLabelCollides) {
  for (const UnitSystem units : {UnitSystem::us, UnitSystem::si}) {
    for (int count = 1; count <= 10; ++count) {
      const std::string what =
          std::to_string(count) + " heaters" + (units == UnitSystem::si ? ", SI" : ", US");
      const chart::SearchRecord record = recorded(generated_plant(count, units));
      ASSERT_FALSE(record.trials.empty()) << what;
      ASSERT_EQ(record.start_pressure.size(), std::size_t(count) + 1) << what;
      expect_clean_chart(record,
                         units == UnitSystem::si ? chart::ChartUnits::si : chart::ChartUnits::us,
                         count, what);
    }
  }
}

TEST(PlantSearchChart, TheSevenHeaterUnitsChartIsClean) {
  expect_clean_chart(recorded(plant_testing::seven_heaters()), chart::ChartUnits::us, 7,
                     "seven heaters");
}

// An SI plant is recorded in psia and Btu/kWh like every other search, so that the chart shows
// its own bar and kJ/kWh.
TEST(PlantSearchChart, AnSiPlantIsRecordedInTheChartsUnits) {
  CalculationContext context;
  PlantSearchBalance plant =
      plant_search_start(plant_testing::ideal_reheat_regenerative(), context);
  chart::PlantSearchRecorder recorder(plant);
  EXPECT_NEAR(recorder.record().start_pressure[1], 40 * 14.503774, 0.01);  // 40 bar
  EXPECT_NEAR(recorder.record().start_heat_rate, plant.gross_heat_rate / 1.05505585262, 0.01);
}

}  // namespace
}  // namespace heatbal::chart_testing
