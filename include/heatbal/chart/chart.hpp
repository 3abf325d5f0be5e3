#pragma once
// A chart as data: one or more panels stacked on a page, each a plot area with two axes and
// curves, markers and rules in data coordinates, and a title, a legend and note lines. The
// chart layout (chart_layout.hpp) turns it into a scene.

#include <optional>
#include <string>
#include <vector>

#include "heatbal/drawing/scene.hpp"

namespace heatbal::chart {

struct DataPoint {
  double x = 0;
  double y = 0;

  friend bool operator==(const DataPoint&, const DataPoint&) = default;
};

enum class AxisScale { linear, logarithmic };

struct Axis {
  std::string title;  // with its unit, e.g. "Entropy s, Btu/(lb R)"
  AxisScale scale = AxisScale::linear;
  // A bound given is kept; a bound left open is the round tick at or beyond the data.
  std::optional<double> min;
  std::optional<double> max;
  // Room beyond the data at an open bound before it goes to the next round tick, as a share of
  // the data's span (on a logarithmic axis, of its span in decades).
  double padding = 0;
  int tick_target = 6;  // about this many ticks
  bool grid = true;
};

// A label drawn on a curve, its text centred on a point of the curve over a halo that
// interrupts the line; it goes where it meets nothing, as near `near` as it can.
struct CurveLabel {
  std::string text;
  std::optional<DataPoint> near;  // by default the middle of the curve's visible part
  drawing::Color color;
};

struct Curve {
  std::vector<DataPoint> points;
  drawing::Stroke stroke;
  // Labels avoid crossing curves; the weight says how much a crossing of this one costs
  // (0: labels may cross it freely, as they do the grid).
  double crossing_weight = 1;
  // A curve that only gives a reference (an isobar across the whole chart) leaves the axis
  // range to the rest of the data and is clipped to it.
  bool sets_range = true;
  std::optional<CurveLabel> label;
  std::string layer;
  std::string key;
};

enum class MarkerShape { circle, square, diamond, triangle, cross };

struct MarkerStyle {
  MarkerShape shape = MarkerShape::circle;
  double size = 6;  // width in points
  drawing::Color outline;
  std::optional<drawing::Color> fill;  // hollow when none
};

// A marked point with an optional label beside it. Labelled markers whose labels stand in one
// colour and whose centres lie closer than a marker's size share one label holding each
// distinct text once, in marker order; an unlabelled marker only keeps labels off itself.
struct Marker {
  DataPoint at;
  // Drawn on the top edge of the plot area at `at.x`, whatever `at.y` holds: a point without a
  // value on the vertical axis.
  bool on_top_edge = false;
  MarkerStyle style;
  std::string label;
  drawing::Color label_color;
  std::string layer;
  std::string key;
};

// A vertical line across the whole plot area at x, its label at the top right of it.
struct Rule {
  double x = 0;
  drawing::Stroke stroke;
  std::string label;
};

// A colour scale: a bar of colours standing for values from `low` to `high`, evenly spaced,
// the two ends named below it.
struct ColorScale {
  std::vector<drawing::Color> colors;  // from the low end to the high end
  std::string low;
  std::string high;
};

// One line of the legend: a stroke sample, a marker sample or both, and the text; or, with a
// scale, the text above a colour scale.
struct LegendEntry {
  std::string text;
  std::optional<drawing::Stroke> line;
  std::optional<MarkerStyle> marker;
  std::optional<ColorScale> scale;
};

struct Panel {
  Axis x_axis;
  Axis y_axis;
  // Share of the page's plot height next to the other panels.
  double height_weight = 1;
  std::vector<Curve> curves;    // drawn in order
  std::vector<Marker> markers;  // drawn over the curves
  std::vector<Rule> rules;
  std::vector<LegendEntry> legend;  // none: no legend
};

struct Chart {
  double width = 842;  // page in points (A4 landscape by default)
  double height = 595;
  std::string title;
  std::string subtitle;
  std::vector<std::string> notes;  // lines below the plot
  // Panels from the top down. With a shared horizontal axis every panel takes the range of all
  // of them and only the lowest shows its tick labels and title.
  std::vector<Panel> panels;
  bool share_x = false;
};

}  // namespace heatbal::chart
