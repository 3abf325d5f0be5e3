#pragma once
// What the T-s and the h-s chart share: the balances to draw with their colours, the plant's
// isobars, the cycle's curves and markers, the legend and the notes.

#include <functional>
#include <string>
#include <vector>

#include "cycle_charts/cycle_lines.hpp"
#include "cycle_charts/cycle_states.hpp"
#include "heatbal/chart/chart.hpp"
#include "heatbal/chart/cycle_charts.hpp"

namespace heatbal::chart {

// One balance on the chart.
struct DrawnCycle {
  std::string model;  // "fits", "IAPWS-IF97"
  std::string key;    // "fits", "if97": the start of its curves' and markers' keys
  drawing::Color color;
  MarkerShape shape;
  BalanceStates balance;
  PlacedCycle placed;
};

// The fits balance first, then the IF97 one. Throws std::invalid_argument when there is none.
std::vector<DrawnCycle> drawn_cycles(const CycleChartInput& input);

// "fits", "IAPWS-IF97" or "fits and IAPWS-IF97".
std::string models_text(const std::vector<DrawnCycle>& cycles);

// An isobar of the plant: the boiler outlet (key "17"), the hot reheat ("HRH"), each
// extraction point ("21".."24") and the exhaust at the condenser ("25"), at distinct pressures.
struct PlantIsobar {
  std::string key;
  double pressure;  // psia
};
std::vector<PlantIsobar> plant_isobars(const BalanceStates& balance);

// A steam point as a data point of a chart.
using Projection = std::function<DataPoint(const SteamPoint&)>;
Projection temperature_entropy(ChartUnits units);
Projection enthalpy_entropy(ChartUnits units);

std::vector<DataPoint> projected(const std::vector<SteamPoint>& points, const Projection& project);

// The curve of one line of a cycle (layer "cycle", key "<cycle>.<line>").
Curve cycle_curve(const DrawnCycle& cycle, const CycleLine& line, const Projection& project);

// The marker of a placed state (layer "state", key "<cycle>.<label>"), labelled with its
// number; with reheat, state 22 also as "CRH".
Marker state_marker(const DrawnCycle& cycle, const PlacedState& state, const Projection& project);

// A line and marker sample per balance when there are two; none for one.
std::vector<LegendEntry> model_legend(const std::vector<DrawnCycle>& cycles);

// The note on where a fits balance's states stand (with the liquid states when `liquid`), the
// states no balance could place, and what "HRH" and "CRH" stand for.
std::vector<std::string> placement_notes(const std::vector<DrawnCycle>& cycles, bool liquid);

// The round values at or beyond low and high among about `ticks` ticks: the ends an axis
// takes.
double round_axis_start(double low, double high, int ticks);
double round_axis_end(double low, double high, int ticks);

// The lines of quality 0.50 to 0.95 over an h-s panel whose axis bounds are set, each running
// to the edge: where a line would end inside the chart, the lower edge rises above its end as
// far as `lowest_expansion` allows, else the line is left out.
void add_quality_lines(Panel& panel, const Projection& project, double lowest_expansion);

// The T-s chart's panel before anything is drawn on it: entropy across, temperature up, in the
// chart's units, about ten ticks on each axis.
Panel temperature_entropy_panel(ChartUnits units);

// The saturation dome as the T-s chart draws it, under everything else.
Curve saturation_dome_curve(const std::vector<SteamPoint>& dome, const Projection& project);

// Where an isobar's label belongs on the T-s chart: across the wet region at low pressure, in
// the superheated region between saturation and `hottest` [F] otherwise.
SteamPoint ts_isobar_label_spot(double p, double hottest);

}  // namespace heatbal::chart
