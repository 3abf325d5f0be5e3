/*
 * Builds the pieces the cycle charts are put together from: curves, markers, isobar choices,
 * legend, notes and axis limits. Each balance becomes a DrawnCycle, whose colour, shape and key
 * then tie its curves, markers and legend entry together. Steam points stay in US units until a
 * Projection turns them into axis values, so the same curve and marker code serves both the
 * temperature-entropy and the enthalpy-entropy chart. The axis limits must be set before the
 * quality lines are added, since that step reads them and may raise the lower edge.
 */
#include "cycle_charts/cycle_chart_parts.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "cycle_charts/chart_units.hpp"
#include "cycle_charts/cycle_style.hpp"
#include "cycle_charts/steam_lines.hpp"
#include "heatbal/chart/ticks.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal::chart {

namespace {

DrawnCycle drawn(std::string model, std::string key, drawing::Color color, MarkerShape shape,
                 BalanceStates balance) {
  // The states are placed before the return statement moves balance away.
  PlacedCycle placed = place_states(balance);
  return {std::move(model), std::move(key), color, shape, std::move(balance), std::move(placed)};
}

// Three parts a, b, c give "a, b and c", two give "a and b", and an empty list gives an empty
// text.
std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

std::vector<DrawnCycle> drawn_cycles(const CycleChartInput& input) {
  std::vector<DrawnCycle> cycles;
  for (const document::BalanceDocument& balance : input.balances) {
    if (balance.property_model == document::PropertyModel::fits) {
      cycles.push_back(
          drawn("fits", "fits", cycle_style::FITS, MarkerShape::circle, balance_states(balance)));
    } else {
      cycles.push_back(drawn("IAPWS-IF97", "if97", cycle_style::IF97, MarkerShape::square,
                             balance_states(balance)));
    }
  }
  // Callers can count on at least one cycle in the result.
  if (cycles.empty()) throw std::invalid_argument("a cycle chart needs a balance");
  return cycles;
}

std::string models_text(const std::vector<DrawnCycle>& cycles) {
  std::vector<std::string> names;
  for (const DrawnCycle& cycle : cycles) names.push_back(cycle.model);
  return joined(names);
}

// Collects the distinct pressures of the plant in a fixed order. The first key given for a
// pressure keeps it, so the order of the add calls decides which name an isobar carries when two
// states share a pressure.
std::vector<PlantIsobar> plant_isobars(const BalanceStates& balance) {
  std::vector<PlantIsobar> isobars;
  const auto add = [&](std::string key, double p) {
    if (p <= 0) return;
    for (const PlantIsobar& isobar : isobars) {
      // Exact comparison: only identical pressures merge, while values that differ by rounding
      // stay separate isobars.
      if (isobar.pressure == p) return;
    }
    isobars.push_back({std::move(key), p});
  };
  add("17", balance.pressure[State::BoilerOutlet]);
  for (int number = State::Extraction1; number <= State::Extraction4; ++number) {
    // heater is indexed by the distance from TurbineInlet, but pressure by the state number
    // itself. An extraction whose heater entry is false adds no isobar.
    if (balance.heater[number - State::TurbineInlet]) {
      add(std::to_string(number), balance.pressure[number]);
    }
    // Outside the heater test, so the hot reheat isobar is added even when extraction 2 has none.
    // If both pressures are equal, the extraction's key "2x" form stays and HRH is dropped.
    if (number == State::Extraction2 && balance.reheat) add("HRH", balance.hot_reheat_pressure);
  }
  add("25", balance.pressure[State::Exhaust]);
  return isobars;
}

// The returned function holds its own copy of units, so it stays valid after this call ends.
Projection temperature_entropy(ChartUnits units) {
  return [units](const SteamPoint& point) {
    return DataPoint{shown_entropy(point.s, units), shown_temperature(point.t, units)};
  };
}

Projection enthalpy_entropy(ChartUnits units) {
  return [units](const SteamPoint& point) {
    return DataPoint{shown_entropy(point.s, units), shown_enthalpy(point.h, units)};
  };
}

// Keeps the order and number of the points; the quality lines depend on this, as they take the
// first projected point for the line's end.
std::vector<DataPoint> projected(const std::vector<SteamPoint>& points, const Projection& project) {
  std::vector<DataPoint> data;
  data.reserve(points.size());
  for (const SteamPoint& point : points) data.push_back(project(point));
  return data;
}

Curve cycle_curve(const DrawnCycle& cycle, const CycleLine& line, const Projection& project) {
  Curve curve;
  curve.points = projected(line.points, project);
  curve.stroke = drawing::Stroke{cycle.color, cycle_style::CYCLE_WIDTH, {}};
  curve.crossing_weight = cycle_style::CYCLE_WEIGHT;
  curve.layer = "cycle";
  // The cycle's key in front keeps lines of the same name apart when both models are drawn, as in
  // "fits." and "if97." followed by the name.
  curve.key = cycle.key + "." + line.name;
  return curve;
}

Marker state_marker(const DrawnCycle& cycle, const PlacedState& state, const Projection& project) {
  Marker marker;
  marker.at = project(state.point);
  marker.style = {cycle.shape, cycle_style::MARKER_SIZE, cycle.color, drawing::rgb(0xFFFFFF)};
  marker.label = state.label;
  // The steam of extraction point 2 is also the cold reheat when the plant reheats.
  if (state.number == State::Extraction2 && cycle.balance.reheat) marker.label += " CRH";
  marker.label_color = cycle.color;
  marker.layer = "state";
  // Uses the state's own label, not marker.label, so the CRH suffix does not alter the key.
  marker.key = cycle.key + "." + state.label;
  return marker;
}

std::vector<LegendEntry> model_legend(const std::vector<DrawnCycle>& cycles) {
  // With a single cycle there is nothing to tell apart, so the legend stays empty.
  if (cycles.size() < 2) return {};
  std::vector<LegendEntry> legend;
  for (const DrawnCycle& cycle : cycles) {
    legend.push_back(
        {cycle.model, drawing::Stroke{cycle.color, cycle_style::CYCLE_WIDTH, {}},
         MarkerStyle{cycle.shape, cycle_style::MARKER_SIZE, cycle.color, drawing::rgb(0xFFFFFF)},
         std::nullopt});
  }
  return legend;
}

// Collects the notes in a fixed order: how fits states were placed, what was left out for each
// cycle, and the reheat abbreviations. The liquid flag selects the wording that also explains
// liquid states. The reheat note depends on a hot reheat state having been placed, not merely on
// the plant having reheat.
std::vector<std::string> placement_notes(const std::vector<DrawnCycle>& cycles, bool liquid) {
  std::vector<std::string> notes;
  const bool fits = std::any_of(cycles.begin(), cycles.end(),
                                [](const DrawnCycle& cycle) { return cycle.balance.fits; });
  if (fits) {
    notes.push_back(liquid ? "Fits steam states at the temperature the report shows, with the "
                             "entropy IAPWS-IF97 gives at their pressure and temperature (wet "
                             "steam: at their pressure and enthalpy); liquid states, which have "
                             "no pressure in the model, on the saturated-liquid line at their "
                             "temperature."
                           : "Fits states at the enthalpy the report shows, with the entropy "
                             "IAPWS-IF97 gives at their pressure and temperature (wet steam: at "
                             "their pressure and enthalpy).");
  }
  for (const DrawnCycle& cycle : cycles) {
    if (cycle.placed.left_out.empty()) continue;
    notes.push_back("Not drawn (" + cycle.model +
                    ", beyond the range of IAPWS-IF97): " + joined(cycle.placed.left_out) + ".");
  }
  const bool reheat = std::any_of(cycles.begin(), cycles.end(), [](const DrawnCycle& cycle) {
    return cycle.placed.find(HOT_REHEAT) != nullptr;
  });
  if (reheat) {
    notes.push_back(
        "HRH: hot reheat, the steam leaving the reheater; CRH: cold reheat, the steam entering "
        "it (state 22).");
  }
  return notes;
}

// Give this and round_axis_end the same three arguments, so that both edges come from one set of
// ticks.
double round_axis_start(double low, double high, int ticks) {
  return linear_ticks(low, high, ticks).values.front();
}

double round_axis_end(double low, double high, int ticks) {
  return linear_ticks(low, high, ticks).values.back();
}

namespace {

// The lines of constant quality drawn where they cross the chart.
constexpr std::array<double, 10> QUALITIES = {0.50, 0.55, 0.60, 0.65, 0.70,
                                              0.75, 0.80, 0.85, 0.90, 0.95};
// A quality line that would end inside the chart has the lower edge this share of the chart's
// height above its end.
constexpr double END_CLEARANCE = 0.01;

std::string quality_text(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "x = %.2f", x);
  return text;
}

}  // namespace

// All four axis limits must hold values, because they are dereferenced here without a test.
// lowest_expansion is compared with projected y values, so it must be in the chart's units.
void add_quality_lines(Panel& panel, const Projection& project, double lowest_expansion) {
  // A quality line ends at the triple point (its first point). Where that end would lie inside
  // the chart, the chart's lower edge rises above it while the expansion keeps its room below;
  // a line that would still end inside is left out. So every line drawn runs to the edge.
  std::vector<Curve> quality_curves;
  // Runs from quality 0.95 down to 0.50. Each test uses the lower edge as already raised by
  // earlier lines, so a later line may no longer end inside.
  for (auto x = QUALITIES.rbegin(); x != QUALITIES.rend(); ++x) {
    Curve curve;
    curve.points = projected(quality_line(*x), project);
    const DataPoint end = curve.points.front();
    const bool ends_inside = end.x > *panel.x_axis.min && end.x < *panel.x_axis.max &&
                             end.y >= *panel.y_axis.min && end.y < *panel.y_axis.max;
    if (ends_inside) {
      // With an axis from 0 to 1000 and an end at 32, raised is 32 + 1000 x 0.01 = 42. A
      // lowest_expansion of 90 lets the edge move to 42; one of 40 skips the line and leaves the
      // edge alone.
      const double raised = end.y + (*panel.y_axis.max - *panel.y_axis.min) * END_CLEARANCE;
      if (raised > lowest_expansion) continue;
      panel.y_axis.min = raised;
    }
    curve.stroke = drawing::Stroke{cycle_style::QUALITY, cycle_style::QUALITY_WIDTH, {4, 3}};
    curve.crossing_weight = cycle_style::QUALITY_WEIGHT;
    curve.sets_range = false;
    curve.label = CurveLabel{quality_text(*x), std::nullopt, cycle_style::QUALITY_TEXT};
    curve.layer = "steam.quality";
    // Dropping the 4 characters "x = " turns "x = 0.95" into the key "quality.0.95".
    curve.key = "quality." + quality_text(*x).substr(4);
    quality_curves.push_back(std::move(curve));
  }
  const auto inside_chart = [&](const DataPoint& point) {
    return point.x > *panel.x_axis.min && point.x < *panel.x_axis.max &&
           point.y > *panel.y_axis.min && point.y < *panel.y_axis.max;
  };
  // Lowest quality first; each labelled low in the chart, where the lines run apart.
  for (auto curve = quality_curves.rbegin(); curve != quality_curves.rend(); ++curve) {
    // Checked only after the first loop, when the lower edge is final. A curve with fewer than two
    // points strictly inside the limits is left out.
    if (std::count_if(curve->points.begin(), curve->points.end(), inside_chart) < 2) continue;
    curve->label->near = DataPoint{*panel.x_axis.min, *panel.y_axis.min};
    panel.curves.push_back(std::move(*curve));
  }
}

namespace {

// Isobars whose saturation temperature lies below this are labelled across the wet region,
// the others in the superheated region [F].
constexpr double LOW_PRESSURE_SATURATION = 400;

// Where an isobar's label belongs: across the wet region at low pressure, in the superheated
// region between saturation and the top of the cycle otherwise.
}  // namespace

// Sets only titles and tick targets; the axis limits are still to be filled in before
// add_quality_lines is called.
Panel temperature_entropy_panel(ChartUnits units) {
  Panel panel;
  panel.x_axis.title = "Entropy s, " + entropy_unit(units);
  panel.y_axis.title = "Temperature T, " + temperature_unit(units);
  panel.x_axis.tick_target = 10;
  panel.y_axis.tick_target = 10;
  return panel;
}

Curve saturation_dome_curve(const std::vector<SteamPoint>& dome, const Projection& project) {
  Curve curve;
  curve.points = projected(dome, project);
  curve.stroke = drawing::Stroke{cycle_style::DOME, cycle_style::DOME_WIDTH, {}};
  curve.crossing_weight = cycle_style::DOME_WEIGHT;
  curve.layer = "steam.dome";
  curve.key = "dome";
  return curve;
}

// Picks a point on the isobar for its label, with both temperatures in Fahrenheit whatever units
// the chart shows. Only entropy and temperature are worked out, so the result suits the
// temperature_entropy projection and not enthalpy_entropy.
SteamPoint ts_isobar_label_spot(double p, double hottest) {
  // Saturation exists only below the critical pressure; at or above it the label is placed by
  // temperature alone.
  if (p < critical_pressure()) {
    const if97::us::Saturation saturation = if97::us::saturation_at_pressure(p);
    if (saturation.temperature < LOW_PRESSURE_SATURATION) {
      // Two fifths of the way from saturated liquid to saturated vapour: sf 0.4 and sg 1.6 give
      // 0.4 + 0.4 x 1.2 = 0.88.
      const double s = saturation.sf + 0.4 * (saturation.sg - saturation.sf);
      return {s, saturation.temperature, 0};
    }
    // Lies in the superheated region only if hottest is above saturation: 500 and 1000 give 500 +
    // 0.55 x 500 = 775.
    const double t = saturation.temperature + 0.55 * (hottest - saturation.temperature);
    return {if97::us::entropy_pt(p, t), t, 0};
  }
  const double t = 0.92 * hottest;
  return {if97::us::entropy_pt(p, t), t, 0};
}

}  // namespace heatbal::chart
