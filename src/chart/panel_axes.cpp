/*
 * Measures the room a panel's axes need and draws them into a scene. The measuring functions add
 * up the same tick length, gaps and fonts that draw_axes later uses to place its text, so a change
 * to one side must be made in the other. Drawing is split in two because shapes are appended to
 * the scene in order: draw_plot_background goes before the data and draw_axes after it. Both take
 * positions from the frame's scales and tick values, so grid lines and ticks meet at the plot's
 * edge.
 */
#include "chart/panel_axes.hpp"

#include <algorithm>
#include <string>

#include "chart/chart_style.hpp"
#include "heatbal/chart/chart_layout.hpp"

namespace heatbal::chart {

namespace {

using drawing::HorizontalAnchor;
using drawing::Point;
using drawing::VerticalAnchor;

// Used both between the plot's top edge and the vertical axis's title and between the tick labels
// and the horizontal axis's title.
constexpr double AXIS_TITLE_GAP = 5;

drawing::Shape line_shape(Point a, Point b, const drawing::Stroke& stroke,
                          std::string_view layer_name, std::string key = {}) {
  drawing::Shape shape;
  shape.geometry = drawing::Polyline{{a, b}};
  shape.stroke = stroke;
  shape.layer = layer_name;
  shape.key = std::move(key);
  return shape;
}

void add_label(drawing::Scene& scene, drawing::Label label, std::string_view layer_name,
               std::string key = {}) {
  label.layer = layer_name;
  label.key = std::move(key);
  scene.labels.push_back(std::move(label));
}

}  // namespace

// Measures the same text in the same font as draw_axes draws. An axis without ticks gives 0.
double widest_tick_label(const AxisRange& range, const drawing::TextMeasurer& measurer) {
  double widest = 0;
  for (const double value : range.ticks.values) {
    widest =
        std::max(widest, measurer.measure(tick_text(value, range.ticks), style::tick_font()).width);
  }
  return widest;
}

double horizontal_axis_depth(const Axis& axis, const drawing::TextMeasurer& measurer) {
  // One digit stands in for the height of every tick label, so the depth is known without the
  // range. It comes to 4 + 3 plus the digit's height, and with a title 5 more plus the title's
  // height.
  double depth =
      style::TICK_LENGTH + style::TICK_LABEL_GAP + measurer.measure("0", style::tick_font()).height;
  if (!axis.title.empty()) {
    depth += AXIS_TITLE_GAP + measurer.measure(axis.title, style::axis_title_font()).height;
  }
  return depth;
}

double vertical_title_height(const drawing::TextMeasurer& measurer) {
  // Any text will do here, as only the height is used; the result does not depend on whether the
  // panel has a title.
  return measurer.measure("T", style::axis_title_font()).height + AXIS_TITLE_GAP;
}

void draw_plot_background(drawing::Scene& scene, const PanelFrame& frame, const Panel& panel,
                          int panel_number) {
  // The filled rectangle comes first so that the grid lines appended after it are not covered. Its
  // key is the panel's number, which tells the plot areas of several panels apart.
  drawing::Shape area;
  area.geometry = drawing::Rectangle{frame.plot, 0};
  area.fill = style::PAPER;
  area.layer = layer::PLOT_AREA;
  area.key = std::to_string(panel_number);
  scene.shapes.push_back(std::move(area));

  const drawing::Stroke grid{style::GRID, style::GRID_WIDTH, {}};
  const drawing::Box& plot = frame.plot;
  if (panel.x_axis.grid) {
    for (const double value : frame.x_range.ticks.values) {
      const double x = frame.x.to_page(value);
      scene.shapes.push_back(line_shape({x, plot.top}, {x, plot.bottom}, grid, layer::GRID));
    }
  }
  if (panel.y_axis.grid) {
    for (const double value : frame.y_range.ticks.values) {
      const double y = frame.y.to_page(value);
      scene.shapes.push_back(line_shape({plot.left, y}, {plot.right, y}, grid, layer::GRID));
    }
  }
}

void draw_axes(drawing::Scene& scene, const PanelFrame& frame, const Panel& panel,
               bool label_x_axis, double title_left, const drawing::TextMeasurer& measurer) {
  const drawing::Box& plot = frame.plot;
  const drawing::Stroke axis{style::AXIS, style::AXIS_WIDTH, {}};
  // The border gets a stroke but no fill, since it is appended after the data and must not hide
  // it.
  drawing::Shape border;
  border.geometry = drawing::Rectangle{plot, 0};
  border.stroke = axis;
  border.layer = layer::AXIS;
  scene.shapes.push_back(std::move(border));

  for (const double value : frame.y_range.ticks.values) {
    const double y = frame.y.to_page(value);
    scene.shapes.push_back(
        line_shape({plot.left - style::TICK_LENGTH, y}, {plot.left, y}, axis, layer::AXIS));
    // The label's right edge stands 7 left of the plot: with plot.left at 60 the tick runs from 56
    // to 60 and the text ends at 53.
    add_label(
        scene,
        drawing::measured_label(measurer, tick_text(value, frame.y_range.ticks), style::tick_font(),
                                {plot.left - style::TICK_LENGTH - style::TICK_LABEL_GAP, y},
                                HorizontalAnchor::right, VerticalAnchor::middle, style::TEXT),
        layer::TICK_LABEL, "y");
  }
  if (!panel.y_axis.title.empty()) {
    // Anchored by its bottom, the title grows upwards from the gap, into the height that
    // vertical_title_height reserves.
    add_label(scene,
              drawing::measured_label(measurer, panel.y_axis.title, style::axis_title_font(),
                                      {title_left, plot.top - AXIS_TITLE_GAP},
                                      HorizontalAnchor::left, VerticalAnchor::bottom, style::TEXT),
              layer::AXIS_TITLE, "y");
  }

  // Tracks the lowest edge of the tick labels so that the title clears the tallest one. It starts
  // at the labels' top edge, which places the title even when there are no ticks.
  double label_bottom = plot.bottom + style::TICK_LENGTH + style::TICK_LABEL_GAP;
  for (const double value : frame.x_range.ticks.values) {
    const double x = frame.x.to_page(value);
    scene.shapes.push_back(
        line_shape({x, plot.bottom}, {x, plot.bottom + style::TICK_LENGTH}, axis, layer::AXIS));
    // Ticks are drawn on every panel; only their labels depend on the flag.
    if (!label_x_axis) continue;
    drawing::Label label =
        drawing::measured_label(measurer, tick_text(value, frame.x_range.ticks), style::tick_font(),
                                {x, plot.bottom + style::TICK_LENGTH + style::TICK_LABEL_GAP},
                                HorizontalAnchor::center, VerticalAnchor::top, style::TEXT);
    // The box must be read before the label is moved into the scene on the next line.
    label_bottom = std::max(label_bottom, label.box.bottom);
    add_label(scene, std::move(label), layer::TICK_LABEL, "x");
  }
  if (label_x_axis && !panel.x_axis.title.empty()) {
    add_label(scene,
              drawing::measured_label(measurer, panel.x_axis.title, style::axis_title_font(),
                                      {(plot.left + plot.right) / 2, label_bottom + AXIS_TITLE_GAP},
                                      HorizontalAnchor::center, VerticalAnchor::top, style::TEXT),
              layer::AXIS_TITLE, "x");
  }
}

}  // namespace heatbal::chart
