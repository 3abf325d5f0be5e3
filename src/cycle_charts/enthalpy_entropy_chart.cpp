// The h-s (Mollier) chart of the expansion: the saturated vapour line, lines of constant
// quality, the plant's isobars and the expansion lines over them, in the region the expansion
// spans.

#include <algorithm>
#include <array>
#include <cstdio>

#include "cycle_charts/chart_units.hpp"
#include "cycle_charts/cycle_chart_parts.hpp"
#include "cycle_charts/cycle_style.hpp"
#include "cycle_charts/steam_lines.hpp"
#include "heatbal/chart/cycle_charts.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal::chart {

namespace {

// Room around the region of the expansion, as a share of its span.
constexpr double MARGIN = 0.07;
constexpr int TICKS = 8;
// The isobars reach this far above the hottest state [F], beyond the plot area's top.
constexpr double ISOBAR_REACH = 400;

struct Region {
  double s_low = 1e300;
  double s_high = -1e300;
  double h_low = 1e300;
  double h_high = -1e300;

  void include(const SteamPoint& point) {
    s_low = std::min(s_low, point.s);
    s_high = std::max(s_high, point.s);
    h_low = std::min(h_low, point.h);
    h_high = std::max(h_high, point.h);
  }
};

// The states of the expansion: main steam, leak-off, turbine inlet, the hot reheat, the
// extraction points and the exhaust (the heaters' shell states stand beside their extraction
// points).
bool on_expansion(const PlacedState& state) {
  return state.phase == Phase::steam &&
         (state.number == HOT_REHEAT || state.number >= State::BoilerOutlet);
}

}  // namespace

Chart enthalpy_entropy_chart(const CycleChartInput& input) {
  const std::vector<DrawnCycle> cycles = drawn_cycles(input);
  const ChartUnits units = input.units;
  const Projection project = enthalpy_entropy(units);

  Chart chart;
  chart.title =
      "h-s chart: " + (input.plant_name.empty() ? std::string("plant") : input.plant_name);
  chart.subtitle = "Turbine expansion  \u00b7  steam properties: " + models_text(cycles) +
                   "  \u00b7  saturation line, isobars and quality lines: IAPWS-IF97  \u00b7  " +
                   units_name(units);
  chart.notes = placement_notes(cycles, false);

  // The region of the expansion: every expansion state and line, and no more.
  Region region;
  double hottest = 0;
  std::vector<std::vector<CycleLine>> lines;
  for (const DrawnCycle& cycle : cycles) {
    lines.push_back(expansion_lines(cycle.placed, cycle.balance));
    for (const CycleLine& line : lines.back()) {
      for (const SteamPoint& point : line.points) {
        region.include(point);
        hottest = std::max(hottest, point.t);
      }
    }
    for (const PlacedState& state : cycle.placed.states) {
      if (on_expansion(state)) {
        region.include(state.point);
        hottest = std::max(hottest, state.point.t);
      }
    }
  }
  Panel panel;
  panel.x_axis.title = "Entropy s, " + entropy_unit(units);
  panel.y_axis.title = "Enthalpy h, " + enthalpy_unit(units);
  panel.x_axis.tick_target = TICKS;
  panel.y_axis.tick_target = TICKS;
  const double s_low = shown_entropy(region.s_low, units);
  const double s_high = shown_entropy(region.s_high, units);
  const double h_low = shown_enthalpy(region.h_low, units);
  const double h_high = shown_enthalpy(region.h_high, units);
  const double s_pad = (s_high - s_low) * MARGIN;
  const double h_pad = (h_high - h_low) * MARGIN;
  panel.x_axis.min = round_axis_start(s_low - s_pad, s_high + s_pad, TICKS);
  panel.x_axis.max = round_axis_end(s_low - s_pad, s_high + s_pad, TICKS);
  panel.y_axis.min = round_axis_start(h_low - h_pad, h_high + h_pad, TICKS);
  panel.y_axis.max = round_axis_end(h_low - h_pad, h_high + h_pad, TICKS);

  Curve vapour;
  vapour.points = projected(saturated_vapour_line(), project);
  vapour.stroke = drawing::Stroke{cycle_style::DOME, cycle_style::DOME_WIDTH, {}};
  vapour.crossing_weight = cycle_style::DOME_WEIGHT;
  vapour.sets_range = false;
  vapour.label = CurveLabel{"x = 1", std::nullopt, cycle_style::DOME};
  vapour.layer = "steam.dome";
  vapour.key = "saturated-vapour";
  panel.curves.push_back(std::move(vapour));

  add_quality_lines(panel, project, h_low - h_pad / 2);

  for (const PlantIsobar& plant_isobar : plant_isobars(cycles.front().balance)) {
    Curve curve;
    try {
      curve.points = projected(isobar(plant_isobar.pressure, hottest + ISOBAR_REACH), project);
    } catch (const if97::Error&) {
      continue;
    }
    curve.stroke = drawing::Stroke{cycle_style::ISOBAR, cycle_style::ISOBAR_WIDTH, {}};
    curve.crossing_weight = cycle_style::ISOBAR_WEIGHT;
    curve.sets_range = false;
    curve.label =
        CurveLabel{pressure_text(plant_isobar.pressure, units),
                   DataPoint{*panel.x_axis.max, *panel.y_axis.max}, cycle_style::ISOBAR_TEXT};
    curve.layer = "steam.isobar";
    curve.key = "isobar." + plant_isobar.key;
    panel.curves.push_back(std::move(curve));
  }

  for (std::size_t c = 0; c < cycles.size(); ++c) {
    for (const CycleLine& line : lines[c]) {
      panel.curves.push_back(cycle_curve(cycles[c], line, project));
    }
  }
  for (const DrawnCycle& cycle : cycles) {
    for (const PlacedState& state : cycle.placed.states) {
      if (on_expansion(state)) {
        panel.markers.push_back(state_marker(cycle, state, project));
      }
    }
  }
  panel.legend = model_legend(cycles);
  chart.panels.push_back(std::move(panel));
  return chart;
}

}  // namespace heatbal::chart
