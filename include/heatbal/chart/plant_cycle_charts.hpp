#pragma once
// The cycle of a plant balance (a plant file's, any number of heaters) on the T-s and the h-s
// chart, over the same IAPWS-IF97 dome, isobars and quality lines as the classic plant's charts.
// Every state stands at the pressure, temperature, enthalpy and entropy the balance gives it.
//
//   heatbal::chart::PlantChartInput input{&balance, "seven-heaters.toml", ChartUnits::us};
//   heatbal::chart::Chart ts = heatbal::chart::plant_temperature_entropy_chart(input);

#include <string>

#include "heatbal/chart/chart.hpp"
#include "heatbal/chart/cycle_charts.hpp"

namespace heatbal::plant {
struct PlantBalance;
}

namespace heatbal::chart {

struct PlantChartInput {
  const plant::PlantBalance* balance = nullptr;
  std::string plant_name;  // for the title, e.g. the plant file's name
  ChartUnits units = ChartUnits::us;
};

// The whole cycle on the T-s chart: the condensate pumped and heated heater by heater (pumps
// raising the pressure), the feedwater heated in the boiler, the throttle, each turbine line's
// expansion, reheat, the exhaust condensing, the heater drains; isobars at the plant's
// pressures. Throws std::invalid_argument without a balance.
Chart plant_temperature_entropy_chart(const PlantChartInput& input);

// The expansion on the h-s chart: main steam, throttle, the turbine lines through their
// extraction points, reheat and the exhaust, with the saturated vapour line and lines of
// constant quality. Throws std::invalid_argument without a balance.
Chart plant_enthalpy_entropy_chart(const PlantChartInput& input);

}  // namespace heatbal::chart
