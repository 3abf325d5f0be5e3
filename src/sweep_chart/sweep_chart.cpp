// The sweep chart: heat rate above, generator output below, one curve per value of the second
// swept field, each curve broken where a case could not be calculated.

#include "heatbal/chart/sweep_chart.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "cycle_charts/chart_units.hpp"
#include "sweep_chart/sweep_palette.hpp"
#include "sweep_chart/swept_field_units.hpp"

namespace heatbal::chart {

namespace {

using drawing::rgb;

constexpr drawing::Color BEST = rgb(0x212121);
constexpr double LINE_WIDTH = 1.6;
constexpr double POINT_SIZE = 4;
constexpr double BEST_SIZE = 10;
// Beyond this many curves (the palette's distinct colours) a colour scale stands for them in
// the legend.
constexpr std::size_t LEGEND_CURVES = 8;
// The horizontal axis reaches this share of the sweep's span beyond either end, so that a
// marker at an end stays whole inside the frame.
constexpr double X_MARGIN = 0.012;
// The heat rate panel's room beyond its data, as a share of their span.
constexpr double RATE_PADDING = 0.1;
// About the width of a plot area on the page [pt]: the chart's width less the margins and the
// tick labels.
constexpr double PLOT_WIDTH_SHARE = 0.88;
// A curve with more cases than fit side by side at a point's width is drawn as a line alone:
// its points could not be told apart.
constexpr double POINT_SPACING = POINT_SIZE * 1.5;
// A stretch of more points than this many per point of the plot's width keeps, for each run
// of cases that falls within half a point, its first, lowest, highest and last: the line
// looks the same at the chart's resolution, and the chart keeps what it draws.
constexpr double KEPT_PER_POINT = 2;
// A failure's message in the note is cut after this many characters.
constexpr std::size_t NOTE_ERROR_LENGTH = 90;

std::string heat_rate_text(double heat_rate, ChartUnits units) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f ", shown_heat_rate(heat_rate, units));
  return text + heat_rate_unit(units);
}

std::string output_text(double kilowatts) {
  char text[48];
  std::snprintf(text, sizeof text, "%.0f kW", kilowatts);
  return text;
}

// What a panel shows of a case.
struct Quantity {
  std::optional<double> SweepCase::*member;
  double (*shown)(double value, ChartUnits units);
};

double shown_output(double kilowatts, ChartUnits /*units*/) {
  return kilowatts;
}

double shown_rate(double heat_rate, ChartUnits units) {
  return shown_heat_rate(heat_rate, units);
}

// The points of a stretch as drawn at the chart's resolution: all of them while they are few;
// otherwise, for each of `bins` runs of consecutive cases, the first, the lowest, the highest
// and the last in sweep order (the cases are evenly spaced on the axis, so a run of cases is a
// narrow column of the plot).
std::vector<DataPoint> thinned(std::vector<DataPoint> points, std::size_t bins) {
  if (points.size() <= 4 * bins) return points;
  std::vector<DataPoint> kept;
  kept.reserve(4 * bins);
  const std::size_t n = points.size();
  for (std::size_t bin = 0; bin < bins; ++bin) {
    const std::size_t first = bin * n / bins;
    const std::size_t last = (bin + 1) * n / bins - 1;
    std::size_t low = first;
    std::size_t high = first;
    for (std::size_t i = first; i <= last; ++i) {
      if (points[i].y < points[low].y) low = i;
      if (points[i].y > points[high].y) high = i;
    }
    std::array<std::size_t, 4> picks = {first, std::min(low, high), std::max(low, high), last};
    for (std::size_t k = 0; k < picks.size(); ++k) {
      if (k > 0 && picks[k] == picks[k - 1]) continue;
      kept.push_back(points[picks[k]]);
    }
  }
  return kept;
}

// How a sweep's cases are drawn on this page.
struct Resolution {
  bool points = true;    // a marker at every case
  std::size_t bins = 0;  // of a stretch's points kept, see thinned()
};

Resolution resolution_of(const SweepChartInput& input, double page_width) {
  const double plot_width = page_width * PLOT_WIDTH_SHARE;
  Resolution resolution;
  resolution.points = static_cast<double>(input.x.values.size()) * POINT_SPACING <= plot_width;
  resolution.bins = static_cast<std::size_t>(plot_width * KEPT_PER_POINT);
  return resolution;
}

// One curve's stretches of calculated cases, each a curve of its own, and, where they can be
// told apart, a point at every calculated case.
void add_curve(Panel& panel, const SweepChartInput& input, const Quantity& quantity,
               std::size_t curve, std::size_t curve_count, drawing::Color color,
               const std::string& key, const Resolution& resolution) {
  const MarkerStyle point{MarkerShape::circle, POINT_SIZE, color, color};
  Curve stretch;
  int stretches = 0;
  const auto close_stretch = [&] {
    if (stretch.points.size() >= 2) {
      stretch.points = thinned(std::move(stretch.points), resolution.bins);
      stretch.stroke = drawing::Stroke{color, LINE_WIDTH, {}};
      stretch.crossing_weight = 3;
      stretch.layer = "sweep.curve";
      stretch.key = key + "." + std::to_string(stretches++);
      panel.curves.push_back(std::move(stretch));
    } else if (stretch.points.size() == 1 && !resolution.points) {
      // A case alone between failures has no line: it keeps its point.
      Marker marker;
      marker.at = stretch.points.front();
      marker.style = point;
      marker.layer = "sweep.case";
      marker.key = key + ".alone." + std::to_string(stretches);
      panel.markers.push_back(std::move(marker));
    }
    stretch = Curve{};
  };
  for (std::size_t k = 0; k < input.x.values.size(); ++k) {
    const std::size_t index = k * curve_count + curve;
    const std::optional<double>& value = input.cases[index].*quantity.member;
    if (!value) {
      close_stretch();
      continue;
    }
    const DataPoint at{shown_field_value(input.x, input.x.values[k], input.units),
                       quantity.shown(*value, input.units)};
    stretch.points.push_back(at);
    if (!resolution.points) continue;
    Marker marker;
    marker.at = at;
    marker.style = point;
    marker.layer = "sweep.case";
    marker.key = "case." + std::to_string(index + 1);
    panel.markers.push_back(std::move(marker));
  }
  close_stretch();
}

std::string curve_text(const SweepChartInput& input, std::size_t curve) {
  return field_name(*input.curves) + " " +
         field_value_text(*input.curves, input.curves->values[curve], input.units);
}

Panel quantity_panel(const SweepChartInput& input, const Quantity& quantity, std::string title,
                     const Resolution& resolution) {
  Panel panel;
  panel.y_axis.title = std::move(title);
  panel.y_axis.padding = 0.06;
  panel.x_axis.title = field_axis_title(input.x, input.units);
  const auto [low, high] = std::minmax_element(input.x.values.begin(), input.x.values.end());
  const double shown_low = shown_field_value(input.x, *low, input.units);
  const double shown_high = shown_field_value(input.x, *high, input.units);
  // The axis spans the whole sweep, so that cases failing at either end show as a gap, and a
  // little more, so that a marker at either end stays whole.
  const double margin = std::fabs(shown_high - shown_low) * X_MARGIN;
  panel.x_axis.min = std::min(shown_low, shown_high) - margin;
  panel.x_axis.max = std::max(shown_low, shown_high) + margin;
  panel.x_axis.tick_target = 8;
  const std::size_t curve_count = input.curves ? input.curves->values.size() : 1;
  for (std::size_t curve = 0; curve < curve_count; ++curve) {
    add_curve(panel, input, quantity, curve, curve_count, curve_color(curve, curve_count),
              "curve." + std::to_string(curve), resolution);
  }
  return panel;
}

// Where the best case lies at an end of a swept range: the field's name and the value there.
// A field of two values has no inside, so its ends say nothing.
std::vector<std::string> edges_of_best(const SweepChartInput& input, std::size_t best) {
  const std::size_t curve_count = input.curves ? input.curves->values.size() : 1;
  std::vector<std::string> edges;
  const auto at_edge = [&](const SweptField& field, std::size_t k) {
    if (field.values.size() < 3) return;
    if (k == 0 || k + 1 == field.values.size()) {
      edges.push_back(field_name(field) + " " +
                      field_value_text(field, field.values[k], input.units));
    }
  };
  at_edge(input.x, best / curve_count);
  if (input.curves) at_edge(*input.curves, best % curve_count);
  return edges;
}

void add_best(Panel& panel, const SweepChartInput& input, const Quantity& quantity,
              std::size_t best, bool labelled, bool at_edge) {
  const std::size_t curve_count = input.curves ? input.curves->values.size() : 1;
  Marker marker;
  marker.at = {shown_field_value(input.x, input.x.values[best / curve_count], input.units),
               quantity.shown(*(input.cases[best].*quantity.member), input.units)};
  marker.style = MarkerStyle{MarkerShape::diamond, BEST_SIZE, BEST,
                             labelled ? std::optional(BEST) : std::nullopt};
  marker.layer = "sweep.best";
  marker.key = "best";
  if (labelled) {
    marker.label = "lowest " + heat_rate_text(*input.cases[best].heat_rate, input.units);
    if (at_edge) marker.label += ", at the edge of the range";
    marker.label_color = BEST;
  }
  panel.markers.push_back(std::move(marker));
}

void add_legend(Panel& panel, const SweepChartInput& input) {
  if (input.curves) {
    const std::size_t count = input.curves->values.size();
    if (count > LEGEND_CURVES) {
      // One colour per curve, in the order of the field's values.
      ColorScale scale;
      std::size_t low = 0;
      std::size_t high = count - 1;
      if (input.curves->values[low] > input.curves->values[high]) std::swap(low, high);
      for (std::size_t k = 0; k < count; ++k) {
        scale.colors.push_back(curve_color(low < high ? k : count - 1 - k, count));
      }
      const SweptField& field = *input.curves;
      scale.low = field_value_text(field, input.curves->values[low], input.units);
      scale.high = field_value_text(field, input.curves->values[high], input.units);
      panel.legend.push_back({field_name(field) + ", " + std::to_string(count) + " curves",
                              std::nullopt, std::nullopt, std::move(scale)});
    } else {
      for (std::size_t curve = 0; curve < count; ++curve) {
        const drawing::Color color = curve_color(curve, count);
        panel.legend.push_back({curve_text(input, curve), drawing::Stroke{color, LINE_WIDTH, {}},
                                MarkerStyle{MarkerShape::circle, POINT_SIZE, color, color},
                                std::nullopt});
      }
    }
  }
  panel.legend.push_back({"lowest heat rate", std::nullopt,
                          MarkerStyle{MarkerShape::diamond, BEST_SIZE, BEST, BEST}, std::nullopt});
}

std::string failure_note(const SweepChartInput& input) {
  std::size_t failed = 0;
  std::size_t first = 0;
  for (std::size_t i = input.cases.size(); i-- > 0;) {
    if (input.cases[i].heat_rate) continue;
    ++failed;
    first = i;
  }
  if (failed == 0) return {};
  std::string error = input.cases[first].error;
  if (error.size() > NOTE_ERROR_LENGTH) error = error.substr(0, NOTE_ERROR_LENGTH) + "...";
  return std::to_string(failed) + " of " + std::to_string(input.cases.size()) +
         " cases could not be calculated and are left out (gaps in the curves); the first, case " +
         std::to_string(first + 1) + ": " + error;
}

}  // namespace

std::optional<std::size_t> best_sweep_case(const std::vector<SweepCase>& cases) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (!cases[i].heat_rate) continue;
    if (!best || *cases[i].heat_rate < *cases[*best].heat_rate) best = i;
  }
  return best;
}

Chart sweep_chart(const SweepChartInput& input) {
  const std::size_t curve_count = input.curves ? input.curves->values.size() : 1;
  if (input.x.values.empty() || curve_count == 0 ||
      input.cases.size() != input.x.values.size() * curve_count) {
    throw std::invalid_argument("the sweep's cases do not fill the grid of its values");
  }
  const std::optional<std::size_t> best = best_sweep_case(input.cases);
  if (!best) throw std::invalid_argument("no case of the sweep could be calculated");

  const Quantity rate{&SweepCase::heat_rate, shown_rate};
  const Quantity output{&SweepCase::generator_output, shown_output};
  Chart chart;
  const std::string plant = input.plant_name.empty() ? std::string("plant") : input.plant_name;
  chart.title = "Heat rate and generator output against " + field_name(input.x) + ": " + plant;

  std::string best_at = field_value_text(input.x, input.x.values[*best / curve_count], input.units);
  if (input.curves) {
    best_at += ", " + curve_text(input, *best % curve_count);
  }
  chart.subtitle = std::to_string(input.cases.size()) + " cases" +
                   (input.optimized ? ", each optimized" : "") + "  \u00b7  lowest " +
                   heat_rate_text(*input.cases[*best].heat_rate, input.units) + " at " + best_at +
                   "  \u00b7  " + input.steam_model + "  \u00b7  " + units_name(input.units);
  if (const std::string note = failure_note(input); !note.empty()) chart.notes.push_back(note);
  if (input.optimized) {
    chart.notes.push_back(
        "Each case is the optimizer's final balance: its heater pressures are the ones the "
        "search settled on.");
  }
  const std::vector<std::string> edges = edges_of_best(input, *best);
  if (!edges.empty()) {
    std::string where;
    for (const std::string& edge : edges) where += (where.empty() ? "" : " and ") + edge;
    chart.notes.push_back("The lowest heat rate lies at the edge of the swept range (" + where +
                          "): the best case may lie beyond it.");
  }
  const Resolution resolution = resolution_of(input, chart.width);
  if (!resolution.points) {
    chart.notes.push_back(std::to_string(input.x.values.size()) + " cases along each curve, " +
                          "closer than its points could be told apart: drawn as lines.");
  }
  chart.share_x = true;

  Panel rates =
      quantity_panel(input, rate, "Gross heat rate, " + heat_rate_unit(input.units), resolution);
  rates.height_weight = 1.5;
  // Room below the lowest curve for the best case's label.
  rates.y_axis.padding = RATE_PADDING;
  add_best(rates, input, rate, *best, true, !edges.empty());
  add_legend(rates, input);
  Panel outputs = quantity_panel(input, output, "Generator output, kW", resolution);
  add_best(outputs, input, output, *best, false, false);
  if (input.cases[*best].generator_output) {
    outputs.markers.back().label = output_text(*input.cases[*best].generator_output);
    outputs.markers.back().label_color = BEST;
  }
  chart.panels.push_back(std::move(rates));
  chart.panels.push_back(std::move(outputs));
  return chart;
}

}  // namespace heatbal::chart
