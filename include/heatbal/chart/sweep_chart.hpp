#pragma once
// A sweep as a chart: the gross heat rate of every case against the swept field, and the
// generator output below it on the same horizontal axis. With a second swept field, one curve
// per value of that field. Every calculated case is a point; a case that could not be
// calculated is left out, so the curve has a gap there; the case with the lowest heat rate is
// marked in both panels.
//
//   heatbal::chart::SweepChartInput input;  // the swept fields, their values, each case's result
//   heatbal::chart::Chart chart = heatbal::chart::sweep_chart(input);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "heatbal/chart/chart.hpp"
#include "heatbal/chart/cycle_charts.hpp"

namespace heatbal::chart {

// A swept field and the values its cases take, in the screen file's units, in sweep order.
struct SweptField {
  int field = 0;
  std::vector<double> values;  // at least one
  // A plant file's key instead of a field (its values in the chart's units) and their unit.
  std::string key = {};
  std::string unit = {};
};

// The result of one case: none for a case that could not be calculated.
struct SweepCase {
  std::optional<double> heat_rate;         // Btu/kWh
  std::optional<double> generator_output;  // kW
  std::string error;                       // why the case failed
};

struct SweepChartInput {
  SweptField x;                      // the first sweep: the horizontal axis
  std::optional<SweptField> curves;  // the second sweep: one curve per value
  // Every case in study order, the first field varying slowest: case i has the x value
  // i / n and the curve value i % n, n being the number of curve values (1 without them).
  std::vector<SweepCase> cases;
  std::string plant_name;   // for the title, e.g. the screen file's name
  std::string steam_model;  // "fits" or "IAPWS-IF97"
  bool optimized = false;   // every case is the optimizer's final balance
  ChartUnits units = ChartUnits::us;
};

// The chart. Throws std::invalid_argument when no case could be calculated or the cases do not
// fill the grid of the swept values.
Chart sweep_chart(const SweepChartInput& input);

// The case with the lowest heat rate (the first of equals), or none when no case has one.
std::optional<std::size_t> best_sweep_case(const std::vector<SweepCase>& cases);

}  // namespace heatbal::chart
