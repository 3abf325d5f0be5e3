// The search chart: the heat rate of every trial balance, and the heater pressures pass by pass
// below it, on one horizontal axis of trial numbers.

#include "heatbal/chart/search_chart.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "cycle_charts/chart_units.hpp"

namespace heatbal::chart {

namespace {

using drawing::rgb;

constexpr drawing::Color KEPT = rgb(0x1565C0);
constexpr drawing::Color REJECTED = rgb(0x78909C);
constexpr drawing::Color FAILED = rgb(0xC62828);
constexpr drawing::Color START = rgb(0x263238);
constexpr drawing::Color RULE = rgb(0x90A4AE);
// Heater k's line, for up to ten heaters (entry 0 unused); every heater line is labelled with
// its number as well.
constexpr std::array<drawing::Color, 11> HEATER_COLORS = {
    rgb(0),        rgb(0x6A1B9A), rgb(0x00838F), rgb(0xEF6C00), rgb(0x2E7D32), rgb(0xAD1457),
    rgb(0x6D4C41), rgb(0x827717), rgb(0x283593), rgb(0x4527A0), rgb(0x558B2F)};

drawing::Color heater_color(int heater) {
  return HEATER_COLORS[static_cast<std::size_t>(1 + (heater - 1) % 10)];
}

// The horizontal axis starts a little before the starting balance at 0, so that its marker
// stays inside the plot area.
constexpr double FIRST_X = -1;
constexpr double TRIAL_MARKER = 4.5;
constexpr double HEATER_MARKER = 5;
constexpr double KEPT_LINE_WIDTH = 1.3;
// Up to this many heaters the pressure panel has its own height; with more, it grows by
// HEIGHT_PER_HEATER a heater. The trial axis runs on by LABEL_ROOM of its length past the last
// pass, so that each heater line's end keeps room for its label.
constexpr int COMPACT_HEATERS = 4;
constexpr double HEIGHT_PER_HEATER = 0.25;
constexpr double LABEL_ROOM = 0.22;
constexpr double HEATER_LINE_WIDTH = 1.5;

MarkerStyle kept_style() {
  return {MarkerShape::circle, TRIAL_MARKER, KEPT, KEPT};
}
MarkerStyle rejected_style() {
  return {MarkerShape::circle, TRIAL_MARKER, REJECTED, rgb(0xFFFFFF)};
}
MarkerStyle failed_style() {
  return {MarkerShape::cross, 6, FAILED, std::nullopt};
}
MarkerStyle start_style() {
  return {MarkerShape::square, 6, START, START};
}

std::string heat_rate_text(float heat_rate, ChartUnits units) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f ", shown_heat_rate(heat_rate, units));
  return text + heat_rate_unit(units);
}

Marker marker_at(DataPoint at, MarkerStyle style, std::string key) {
  Marker marker;
  marker.at = at;
  marker.style = style;
  marker.layer = "search.trial";
  marker.key = std::move(key);
  return marker;
}

Panel heat_rate_panel(const SearchRecord& record, ChartUnits units) {
  Panel panel;
  panel.height_weight = 1.7;
  panel.y_axis.title = "Gross heat rate, " + heat_rate_unit(units);
  panel.y_axis.padding = 0.04;
  panel.x_axis.min = FIRST_X;
  panel.x_axis.tick_target = 10;

  Marker start =
      marker_at({0, shown_heat_rate(record.start_heat_rate, units)}, start_style(), "start");
  start.label = "start " + heat_rate_text(record.start_heat_rate, units);
  start.label_color = START;
  Curve kept;
  kept.points.push_back(start.at);
  panel.markers.push_back(std::move(start));
  // The last kept point carries the heat rate the search ends with.
  std::size_t last_kept = 0;
  float last_kept_rate = record.start_heat_rate;
  bool any_failed = false;
  for (std::size_t i = 0; i < record.trials.size(); ++i) {
    const SearchTrial& trial = record.trials[i];
    const double x = double(i + 1);
    const std::string key = "trial." + std::to_string(i + 1);
    if (!trial.heat_rate) {
      Marker marker = marker_at({x, 0}, failed_style(), key);
      marker.on_top_edge = true;
      panel.markers.push_back(std::move(marker));
      any_failed = true;
      continue;
    }
    const DataPoint at{x, shown_heat_rate(*trial.heat_rate, units)};
    if (trial.improved) {
      kept.points.push_back(at);
      last_kept = panel.markers.size();
      last_kept_rate = *trial.heat_rate;
    }
    panel.markers.push_back(marker_at(at, trial.improved ? kept_style() : rejected_style(), key));
  }
  // Room above the highest point (the starting balance, as a rule) for a row of labels below
  // the pass labels: the axis ends a sixth of the span above it, past the round tick.
  double low = shown_heat_rate(record.start_heat_rate, units), high = low;
  for (const SearchTrial& trial : record.trials) {
    if (!trial.heat_rate) continue;
    low = std::min(low, shown_heat_rate(*trial.heat_rate, units));
    high = std::max(high, shown_heat_rate(*trial.heat_rate, units));
  }
  if (high > low) panel.y_axis.max = high + (high - low) / 6;
  if (last_kept > 0) {
    panel.markers[last_kept].label = "kept " + heat_rate_text(last_kept_rate, units);
    panel.markers[last_kept].label_color = KEPT;
  }
  kept.stroke = drawing::Stroke{KEPT, KEPT_LINE_WIDTH, {}};
  kept.crossing_weight = 3;
  kept.layer = "search.kept";
  kept.key = "kept";
  panel.curves.push_back(std::move(kept));

  panel.legend.push_back({"starting balance", std::nullopt, start_style(), std::nullopt});
  panel.legend.push_back({"kept trial, joined in order", drawing::Stroke{KEPT, KEPT_LINE_WIDTH, {}},
                          kept_style(), std::nullopt});
  panel.legend.push_back({"rejected trial", std::nullopt, rejected_style(), std::nullopt});
  if (any_failed) {
    panel.legend.push_back({"could not be calculated", std::nullopt, failed_style(), std::nullopt});
  }
  return panel;
}

Panel pressure_panel(const SearchRecord& record, ChartUnits units) {
  Panel panel;
  panel.height_weight = 1;
  panel.x_axis.title = "Trial balance (0: the starting balance)";
  panel.x_axis.min = FIRST_X;
  panel.x_axis.tick_target = 10;
  panel.y_axis.title =
      "Heater pressure at the end of each pass, " + pressure_unit(units) + " (logarithmic)";
  panel.y_axis.scale = AxisScale::logarithmic;
  panel.y_axis.padding = 0.04;
  const int heaters = static_cast<int>(record.start_pressure.size()) - 1;
  for (int k = 1; k <= heaters; ++k) {
    if (record.start_pressure[k] == 0) continue;
    const drawing::Color color = heater_color(k);
    const MarkerStyle style{MarkerShape::circle, HEATER_MARKER, color, color};
    Curve curve;
    curve.points.push_back({0, shown_pressure(record.start_pressure[k], units)});
    for (const SearchPassEnd& pass : record.passes) {
      curve.points.push_back({pass.trials + 0.5, shown_pressure(pass.heater_pressure[k], units)});
    }
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
      Marker marker = marker_at(curve.points[i], style,
                                "heater." + std::to_string(k) + "." + std::to_string(i));
      marker.layer = "search.heater";
      if (i + 1 == curve.points.size()) {
        const float last = record.passes.empty() ? record.start_pressure[k]
                                                 : record.passes.back().heater_pressure[k];
        marker.label = "heater " + std::to_string(k) + ": " + pressure_text(last, units);
        marker.label_color = color;
      }
      panel.markers.push_back(std::move(marker));
    }
    curve.stroke = drawing::Stroke{color, HEATER_LINE_WIDTH, {}};
    curve.crossing_weight = 3;
    curve.layer = "search.heater";
    curve.key = "heater." + std::to_string(k);
    panel.curves.push_back(std::move(curve));
  }
  return panel;
}

}  // namespace

Chart search_chart(const SearchRecord& record, const std::string& plant_name, ChartUnits units) {
  Chart chart;
  chart.title = "Optimizer search: " + (plant_name.empty() ? std::string("plant") : plant_name);
  const float final_rate =
      record.passes.empty() ? record.start_heat_rate : record.passes.back().heat_rate;
  chart.subtitle = std::to_string(record.trials.size()) + " trial balances in " +
                   std::to_string(record.passes.size()) + " passes  \u00b7  heat rate from " +
                   heat_rate_text(record.start_heat_rate, units) + " to " +
                   heat_rate_text(final_rate, units) + "  \u00b7  " + units_name(units);
  chart.notes.push_back(
      "Each trial moves one heater's pressure by a factor of 1.1 and is kept when its heat rate "
      "is below the one the search compares it with.");
  chart.share_x = true;

  Panel rates = heat_rate_panel(record, units);
  Panel pressures = pressure_panel(record, units);
  const int heaters = static_cast<int>(pressures.curves.size());
  if (heaters > COMPACT_HEATERS) pressures.height_weight = HEIGHT_PER_HEATER * heaters;
  if (!record.passes.empty()) {
    rates.x_axis.max = pressures.x_axis.max =
        (record.passes.back().trials + 0.5) * (1 + LABEL_ROOM);
  }
  int first_trial = 1;
  for (const SearchPassEnd& pass : record.passes) {
    const Rule rule{first_trial - 0.5, drawing::Stroke{RULE, 0.8, {3, 3}},
                    "pass " + std::to_string(pass.pass)};
    rates.rules.push_back(rule);
    pressures.rules.push_back({rule.x, rule.stroke, {}});
    first_trial = pass.trials + 1;
  }
  chart.panels.push_back(std::move(rates));
  chart.panels.push_back(std::move(pressures));
  return chart;
}

}  // namespace heatbal::chart
