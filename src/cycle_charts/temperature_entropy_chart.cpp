// The T-s chart: the saturation dome, the plant's isobars and the whole cycle over them.

#include <algorithm>

#include "cycle_charts/chart_units.hpp"
#include "cycle_charts/cycle_chart_parts.hpp"
#include "cycle_charts/cycle_style.hpp"
#include "cycle_charts/steam_lines.hpp"
#include "heatbal/chart/cycle_charts.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/us.hpp"

namespace heatbal::chart {

namespace {

// Headroom above the hottest state and right of the largest entropy, as a share of the span.
constexpr double HEADROOM = 0.06;
// The isobars reach this far above the hottest state [F], beyond the plot area's top.
constexpr double ISOBAR_REACH = 300;
}  // namespace

Chart temperature_entropy_chart(const CycleChartInput& input) {
  const std::vector<DrawnCycle> cycles = drawn_cycles(input);
  const ChartUnits units = input.units;
  const Projection project = temperature_entropy(units);

  Chart chart;
  chart.title =
      "T-s chart: " + (input.plant_name.empty() ? std::string("plant") : input.plant_name);
  chart.subtitle = "Steam properties: " + models_text(cycles) +
                   "  \u00b7  saturation dome and isobars: IAPWS-IF97  \u00b7  " +
                   units_name(units);
  chart.notes = placement_notes(cycles, true);

  Panel panel = temperature_entropy_panel(units);

  // The dome first, then the isobars, then each cycle with its markers over them.
  const std::vector<SteamPoint> dome = saturation_dome();
  double hottest = critical_temperature();
  double widest = 0;
  for (const SteamPoint& point : dome) widest = std::max(widest, point.s);
  for (const DrawnCycle& cycle : cycles) {
    for (const PlacedState& state : cycle.placed.states) {
      hottest = std::max(hottest, state.point.t);
      widest = std::max(widest, state.point.s);
    }
  }
  panel.curves.push_back(saturation_dome_curve(dome, project));

  for (const PlantIsobar& plant_isobar : plant_isobars(cycles.front().balance)) {
    Curve curve;
    try {
      curve.points = projected(isobar(plant_isobar.pressure, hottest + ISOBAR_REACH), project);
      curve.label = CurveLabel{pressure_text(plant_isobar.pressure, units),
                               project(ts_isobar_label_spot(plant_isobar.pressure, hottest)),
                               cycle_style::ISOBAR_TEXT};
    } catch (const if97::Error&) {
      continue;
    }
    curve.stroke = drawing::Stroke{cycle_style::ISOBAR, cycle_style::ISOBAR_WIDTH, {}};
    curve.crossing_weight = cycle_style::ISOBAR_WEIGHT;
    curve.sets_range = false;
    curve.layer = "steam.isobar";
    curve.key = "isobar." + plant_isobar.key;
    panel.curves.push_back(std::move(curve));
  }

  for (const DrawnCycle& cycle : cycles) {
    for (const CycleLine& line : whole_cycle_lines(cycle.placed, cycle.balance)) {
      panel.curves.push_back(cycle_curve(cycle, line, project));
    }
  }
  for (const DrawnCycle& cycle : cycles) {
    for (const PlacedState& state : cycle.placed.states) {
      panel.markers.push_back(state_marker(cycle, state, project));
    }
  }
  panel.legend = model_legend(cycles);

  // Entropy and temperature from 0 to a round value with room above the cycle.
  const double s_max = shown_entropy(widest, units);
  const double t_max = shown_temperature(hottest, units);
  panel.x_axis.min = 0;
  panel.x_axis.max = round_axis_end(0, s_max * (1 + HEADROOM), panel.x_axis.tick_target);
  panel.y_axis.min = 0;
  panel.y_axis.max = round_axis_end(0, t_max * (1 + HEADROOM), panel.y_axis.tick_target);
  chart.panels.push_back(std::move(panel));
  return chart;
}

}  // namespace heatbal::chart
