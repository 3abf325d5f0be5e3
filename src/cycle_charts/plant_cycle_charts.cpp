// The T-s and h-s charts of a plant balance: the same property lines as the classic plant's
// charts, with the cycle taken from the balance's named streams.

#include "heatbal/chart/plant_cycle_charts.hpp"

#include <algorithm>
#include <stdexcept>

#include "cycle_charts/chart_units.hpp"
#include "cycle_charts/cycle_chart_parts.hpp"
#include "cycle_charts/cycle_style.hpp"
#include "cycle_charts/plant_chart_cycle.hpp"
#include "cycle_charts/steam_lines.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/plant/plant_balance.hpp"

namespace heatbal::chart {

namespace {

// Fraction of the largest shown value added above it before the axis end is rounded: a hottest
// point of 1000 asks for an axis that reaches at least 1060.
constexpr double HEADROOM = 0.06;
// How far [F] each chart asks its isobars to run past the hottest point it counts. With 1000 F
// steam the T-s chart asks for lines up to 1300 F, and isobar() cuts that back to IF97's range if
// need be.
constexpr double TS_ISOBAR_REACH = 300;
constexpr double HS_ISOBAR_REACH = 400;
// Fraction of the expansion's span left free on each side, before rounding to ticks.
constexpr double HS_MARGIN = 0.07;
constexpr int HS_TICKS = 8;

// The plant's cycle in the balance's colour, as the classic charts draw an IF97 balance.
DrawnCycle plant_drawn_cycle() {
  // The key is the prefix of the marker keys, so the state labelled "E3" becomes "plant.E3".
  DrawnCycle cycle;
  cycle.model = "IAPWS-IF97";
  cycle.key = "plant";
  cycle.color = cycle_style::IF97;
  cycle.shape = MarkerShape::circle;
  return cycle;
}

// Turns a missing balance into an exception before anything is read from it. The result refers to
// the caller's balance and is no copy.
const plant::PlantBalance& balance_of(const PlantChartInput& input) {
  if (input.balance == nullptr) throw std::invalid_argument("a cycle chart needs a balance");
  return *input.balance;
}

std::string plant_title(const std::string& kind, const PlantChartInput& input) {
  return kind + ": " + (input.plant_name.empty() ? std::string("plant") : input.plant_name);
}

// The projection turns the state's US values into chart coordinates. The key is built from the
// label, so two states are told apart only as long as their labels differ.
Marker plant_marker(const DrawnCycle& drawn, const PlantChartState& state,
                    const Projection& project) {
  Marker marker;
  marker.at = project(state.point);
  marker.style = {drawn.shape, cycle_style::MARKER_SIZE, drawn.color, drawing::rgb(0xFFFFFF)};
  marker.label = state.label;
  marker.label_color = drawn.color;
  marker.layer = "state";
  marker.key = drawn.key + "." + state.label;
  return marker;
}

// The pressure is in psia and t_max in F whatever units the chart shows; only the projection and
// the label text convert. An if97::Error raised while the points are computed is not caught here,
// so a caller has to call this inside a try block.
Curve isobar_curve(const PlantChartIsobar& plant_isobar, double t_max, const Projection& project,
                   ChartUnits units, DataPoint label_near) {
  Curve curve;
  curve.points = projected(isobar(plant_isobar.pressure, t_max), project);
  curve.label =
      CurveLabel{pressure_text(plant_isobar.pressure, units), label_near, cycle_style::ISOBAR_TEXT};
  curve.stroke = drawing::Stroke{cycle_style::ISOBAR, cycle_style::ISOBAR_WIDTH, {}};
  curve.crossing_weight = cycle_style::ISOBAR_WEIGHT;
  // The line runs hundreds of degrees past the cycle, so it must not stretch axes that are meant
  // to frame the cycle.
  curve.sets_range = false;
  curve.layer = "steam.isobar";
  curve.key = "isobar." + plant_isobar.key;
  return curve;
}

std::vector<std::string> plant_notes(const PlantChartCycle& cycle, bool water) {
  return {
      "States at the pressure, temperature, enthalpy and entropy of the plant balance "
      "(IAPWS-IF97).",
      plant_state_legend(cycle, water)};
}

}  // namespace

// Collects the extremes of the dome and of the states first, because both the isobars' length and
// the axis ends depend on them. Unlike the h-s chart it shows the water side too, in its lines,
// markers and legend.
Chart plant_temperature_entropy_chart(const PlantChartInput& input) {
  const plant::PlantBalance& balance = balance_of(input);
  const PlantChartCycle cycle = plant_chart_cycle(balance);
  const DrawnCycle drawn = plant_drawn_cycle();
  const ChartUnits units = input.units;
  const Projection project = temperature_entropy(units);

  Chart chart;
  chart.title = plant_title("T-s chart", input);
  chart.subtitle =
      "Steam properties, saturation dome and isobars: IAPWS-IF97  \u00b7  " + units_name(units);
  chart.notes = plant_notes(cycle, true);

  Panel panel = temperature_entropy_panel(units);

  const std::vector<SteamPoint> dome = saturation_dome();
  // Starting from the critical temperature (about 705 F) and the dome's largest entropy keeps the
  // whole dome in the plot, even for a plant whose states are all cooler than the dome's top.
  // These extremes stay in US units until the axes are set.
  double hottest = critical_temperature();
  double widest = 0;
  for (const SteamPoint& point : dome) widest = std::max(widest, point.s);
  for (const PlantChartState& state : cycle.states) {
    hottest = std::max(hottest, state.point.t);
    widest = std::max(widest, state.point.s);
  }
  panel.curves.push_back(saturation_dome_curve(dome, project));

  for (const PlantChartIsobar& plant_isobar : cycle.isobars) {
    // The try block sits inside the loop, so a pressure IF97 rejects, either for the line or for
    // its label spot, costs that one isobar and the others are still drawn.
    try {
      panel.curves.push_back(
          isobar_curve(plant_isobar, hottest + TS_ISOBAR_REACH, project, units,
                       project(ts_isobar_label_spot(plant_isobar.pressure, hottest))));
    } catch (const if97::Error&) {
    }
  }
  for (const std::vector<CycleLine>* lines : {&cycle.water, &cycle.expansion}) {
    for (const CycleLine& line : *lines) panel.curves.push_back(cycle_curve(drawn, line, project));
  }
  for (const PlantChartState& state : cycle.states) {
    panel.markers.push_back(plant_marker(drawn, state, project));
  }

  // Converted before the headroom is added, because the axes start at zero of the shown unit and
  // the 6 % has to be a share of what the reader sees.
  const double s_max = shown_entropy(widest, units);
  const double t_max = shown_temperature(hottest, units);
  panel.x_axis.min = 0;
  panel.x_axis.max = round_axis_end(0, s_max * (1 + HEADROOM), panel.x_axis.tick_target);
  panel.y_axis.min = 0;
  panel.y_axis.max = round_axis_end(0, t_max * (1 + HEADROOM), panel.y_axis.tick_target);
  chart.panels.push_back(std::move(panel));
  return chart;
}

// Frames the chart on the turbine expansion alone: its lines and states give the entropy and
// enthalpy ranges, and the steam property lines are then laid over that window. The water side's
// states neither widen the axes nor get markers.
Chart plant_enthalpy_entropy_chart(const PlantChartInput& input) {
  const plant::PlantBalance& balance = balance_of(input);
  const PlantChartCycle cycle = plant_chart_cycle(balance);
  const DrawnCycle drawn = plant_drawn_cycle();
  const ChartUnits units = input.units;
  const Projection project = enthalpy_entropy(units);

  Chart chart;
  chart.title = plant_title("h-s chart", input);
  chart.subtitle =
      "Turbine expansion  \u00b7  steam properties, saturation line, isobars and quality lines: "
      "IAPWS-IF97  \u00b7  " +
      units_name(units);
  chart.notes = plant_notes(cycle, false);

  // The region of the expansion: its lines and states, and no more.
  double s_low = 1e300, s_high = -1e300, h_low = 1e300, h_high = -1e300, hottest = 0;
  // Widens the box to hold one more point. The limits start inverted at 1e300 and -1e300, so the
  // first point sets all four; the values are in US units.
  const auto include = [&](const SteamPoint& point) {
    s_low = std::min(s_low, point.s);
    s_high = std::max(s_high, point.s);
    h_low = std::min(h_low, point.h);
    h_high = std::max(h_high, point.h);
    hottest = std::max(hottest, point.t);
  };
  // The lines count as well as the states, since a curve may reach beyond the box that its two end
  // states span.
  for (const CycleLine& line : cycle.expansion)
    for (const SteamPoint& point : line.points) include(point);
  for (const PlantChartState& state : cycle.states)
    if (state.part == PlantStatePart::expansion) include(state.point);
  // With no point included the limits are still inverted, which is how an empty expansion is
  // recognised. It has to be caught before the sentinels reach the axis arithmetic below.
  if (s_low > s_high) throw std::invalid_argument("the balance has no turbine expansion");

  Panel panel;
  panel.x_axis.title = "Entropy s, " + entropy_unit(units);
  panel.y_axis.title = "Enthalpy h, " + enthalpy_unit(units);
  panel.x_axis.tick_target = HS_TICKS;
  panel.y_axis.tick_target = HS_TICKS;
  const double s0 = shown_entropy(s_low, units), s1 = shown_entropy(s_high, units);
  const double h0 = shown_enthalpy(h_low, units), h1 = shown_enthalpy(h_high, units);
  // The margins are taken from the shown spans: enthalpies from 900 to 1500 give a pad of 42, so
  // the axis has to cover 858 to 1542 before it is rounded.
  const double s_pad = (s1 - s0) * HS_MARGIN, h_pad = (h1 - h0) * HS_MARGIN;
  panel.x_axis.min = round_axis_start(s0 - s_pad, s1 + s_pad, HS_TICKS);
  panel.x_axis.max = round_axis_end(s0 - s_pad, s1 + s_pad, HS_TICKS);
  panel.y_axis.min = round_axis_start(h0 - h_pad, h1 + h_pad, HS_TICKS);
  panel.y_axis.max = round_axis_end(h0 - h_pad, h1 + h_pad, HS_TICKS);

  Curve vapour;
  vapour.points = projected(saturated_vapour_line(), project);
  vapour.stroke = drawing::Stroke{cycle_style::DOME, cycle_style::DOME_WIDTH, {}};
  vapour.crossing_weight = cycle_style::DOME_WEIGHT;
  // The line runs from the critical point down to the triple point, far outside the expansion's
  // window, and must not widen it.
  vapour.sets_range = false;
  vapour.label = CurveLabel{"x = 1", std::nullopt, cycle_style::DOME};
  vapour.layer = "steam.dome";
  vapour.key = "saturated-vapour";
  panel.curves.push_back(std::move(vapour));
  // The height handed over lies in the middle of the bottom margin, half a pad below the lowest
  // point of the expansion: 879 in the example of 900 to 1500.
  add_quality_lines(panel, project, h0 - h_pad / 2);

  // Only the isobars of the expansion: the water side's pressures lie off this chart.
  for (const PlantChartIsobar& plant_isobar : cycle.isobars) {
    if (plant_isobar.key.starts_with("feedwater")) continue;
    try {
      // The labels are drawn towards the upper right corner of the plot. Both axis ends are
      // dereferenced here, so they have to be set before this loop runs.
      panel.curves.push_back(isobar_curve(plant_isobar, hottest + HS_ISOBAR_REACH, project, units,
                                          DataPoint{*panel.x_axis.max, *panel.y_axis.max}));
    } catch (const if97::Error&) {
    }
  }
  for (const CycleLine& line : cycle.expansion)
    panel.curves.push_back(cycle_curve(drawn, line, project));
  for (const PlantChartState& state : cycle.states) {
    if (state.part == PlantStatePart::expansion)
      panel.markers.push_back(plant_marker(drawn, state, project));
  }
  chart.panels.push_back(std::move(panel));
  return chart;
}

}  // namespace heatbal::chart
