#include "heatbal/chart/chart_layout.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/axis_mapping.hpp"
#include "chart/chart_style.hpp"
#include "chart/panel_axes.hpp"
#include "chart/panel_data.hpp"
#include "chart/panel_frame.hpp"
#include "chart/panel_labels.hpp"
#include "drawing/paper.hpp"
#include "drawing/text_measurer.hpp"

namespace heatbal::chart {

namespace {

using drawing::HorizontalAnchor;
using drawing::VerticalAnchor;

constexpr double TITLE_GAP = 3;
constexpr double HEADER_GAP = 10;
constexpr double NOTE_GAP = 8;
// A plot area is never lower than this, however little room the page leaves.
constexpr double SMALLEST_PLOT_HEIGHT = 40;
// Room a legend needs above the data beyond its own height (its inset and clearance), and the
// largest share of a plot area's height given to it.
constexpr double LEGEND_ROOM = 24;
constexpr double LARGEST_LEGEND_SHARE = 0.6;

struct Extents {
  DataExtent x;
  DataExtent y;
};

Extents data_extents(const Panel& panel) {
  Extents extents;
  for (const Curve& curve : panel.curves) {
    if (!curve.sets_range) continue;
    for (const DataPoint& point : curve.points) {
      extents.x.include(point.x);
      extents.y.include(point.y);
    }
  }
  for (const Marker& marker : panel.markers) {
    extents.x.include(marker.at.x);
    if (!marker.on_top_edge) extents.y.include(marker.at.y);
  }
  for (const Rule& rule : panel.rules) extents.x.include(rule.x);
  return extents;
}

drawing::Label text_label(const drawing::TextMeasurer& measurer, const std::string& text,
                          const drawing::Font& font, drawing::Point position,
                          VerticalAnchor vertical, drawing::Color color,
                          std::string_view layer_name, std::string key = {}) {
  drawing::Label label = drawing::measured_label(measurer, text, font, position,
                                                 HorizontalAnchor::left, vertical, color);
  label.layer = layer_name;
  label.key = std::move(key);
  return label;
}

// The text broken at blanks into lines no wider than `width`; a word wider than that stands on
// a line of its own.
std::vector<std::string> wrapped(const drawing::TextMeasurer& measurer, const std::string& text,
                                 const drawing::Font& font, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && measurer.measure(longer, font).width > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// What the layout of one panel found.
struct PanelLayout {
  PanelLabels labels;
  double plot_height;
};

// The panels on the page between `top` and `bottom`, with the axis ranges given.
std::vector<PanelLayout> draw_panels(drawing::Scene& scene, const Chart& chart,
                                     const drawing::TextMeasurer& measurer,
                                     const std::vector<AxisRange>& x_ranges,
                                     const std::vector<AxisRange>& y_ranges, double top,
                                     double bottom) {
  const double margin = style::PAGE_MARGIN;
  std::vector<PanelLayout> layouts;
  // Columns: the widest vertical tick label fixes the plot areas' left edge; the last
  // horizontal tick label may reach half its width past the right edge.
  double tick_column = 0;
  for (const AxisRange& range : y_ranges) {
    tick_column = std::max(tick_column, widest_tick_label(range, measurer));
  }
  const double plot_left = margin + tick_column + style::TICK_LENGTH + style::TICK_LABEL_GAP;
  const AxisRange& last_x = x_ranges.back();
  const double overhang =
      last_x.ticks.values.empty()
          ? 0
          : measurer.measure(tick_text(last_x.ticks.values.back(), last_x.ticks),
                             style::tick_font())
                    .width /
                2;
  const double plot_right = chart.width - margin - overhang;

  // Rows: each panel's title line, its plot area and, below the panels that label it, the
  // horizontal axis.
  const std::size_t count = chart.panels.size();
  const auto labels_x = [&](std::size_t i) { return !chart.share_x || i + 1 == count; };
  double fixed = 0;
  double weights = 0;
  for (std::size_t i = 0; i < count; ++i) {
    fixed += vertical_title_height(measurer);
    if (labels_x(i)) fixed += horizontal_axis_depth(chart.panels[i].x_axis, measurer);
    if (i + 1 < count) fixed += style::PANEL_GAP;
    weights += std::max(chart.panels[i].height_weight, 0.0);
  }
  if (weights <= 0) weights = 1;
  const double plot_heights = std::max(bottom - top - fixed, SMALLEST_PLOT_HEIGHT * count);

  double row_top = top;
  for (std::size_t i = 0; i < count; ++i) {
    const Panel& panel = chart.panels[i];
    row_top += vertical_title_height(measurer);
    const double height =
        std::max(plot_heights * std::max(panel.height_weight, 0.0) / weights, SMALLEST_PLOT_HEIGHT);
    const PanelFrame frame({plot_left, row_top, plot_right, row_top + height}, x_ranges[i],
                           y_ranges[i]);
    const int number = static_cast<int>(i);
    draw_plot_background(scene, frame, panel, number);
    const PanelInk ink = draw_panel_data(scene, frame, panel);
    layouts.push_back({place_panel_labels(scene, frame, panel, ink, measurer), height});
    draw_axes(scene, frame, panel, labels_x(i), margin, measurer);
    row_top += height;
    if (labels_x(i)) row_top += horizontal_axis_depth(panel.x_axis, measurer);
    row_top += style::PANEL_GAP;
  }
  return layouts;
}

}  // namespace

drawing::Scene layout_chart(const Chart& chart, const drawing::TextMeasurer& measurer) {
  if (chart.panels.empty()) throw std::invalid_argument("a chart needs at least one panel");
  drawing::Scene scene;
  scene.width = chart.width;
  scene.height = chart.height;
  scene.background = style::PAPER;
  const double margin = style::PAGE_MARGIN;

  // The header from the top, the notes from the bottom.
  double top = margin;
  if (!chart.title.empty()) {
    drawing::Label title = text_label(measurer, chart.title, style::title_font(), {margin, top},
                                      VerticalAnchor::top, style::TEXT, layer::TITLE, "title");
    top = title.box.bottom + TITLE_GAP;
    scene.labels.push_back(std::move(title));
  }
  if (!chart.subtitle.empty()) {
    drawing::Label subtitle =
        text_label(measurer, chart.subtitle, style::subtitle_font(), {margin, top},
                   VerticalAnchor::top, style::MUTED_TEXT, layer::TITLE, "subtitle");
    top = subtitle.box.bottom;
    scene.labels.push_back(std::move(subtitle));
  }
  top += HEADER_GAP;
  double bottom = chart.height - margin;
  std::vector<std::string> note_lines;
  for (const std::string& note : chart.notes) {
    for (std::string& line :
         wrapped(measurer, note, style::note_font(), chart.width - 2 * margin)) {
      note_lines.push_back(std::move(line));
    }
  }
  // From the last line up, then in reading order into the scene.
  std::vector<drawing::Label> notes;
  for (auto line = note_lines.rbegin(); line != note_lines.rend(); ++line) {
    drawing::Label label = text_label(measurer, *line, style::note_font(), {margin, bottom},
                                      VerticalAnchor::bottom, style::MUTED_TEXT, layer::NOTE);
    bottom = label.box.top;
    notes.insert(notes.begin(), std::move(label));
  }
  for (drawing::Label& label : notes) scene.labels.push_back(std::move(label));
  if (!note_lines.empty()) bottom -= NOTE_GAP;

  // Axis ranges; a shared horizontal axis spans the data of every panel.
  std::vector<Extents> extents;
  std::vector<AxisRange> x_ranges;
  std::vector<AxisRange> y_ranges;
  DataExtent shared_x;
  for (const Panel& panel : chart.panels) {
    extents.push_back(data_extents(panel));
    if (!extents.back().x.empty()) {
      shared_x.include(extents.back().x.low());
      shared_x.include(extents.back().x.high());
    }
    x_ranges.push_back(resolve_axis_range(panel.x_axis, extents.back().x));
    y_ranges.push_back(resolve_axis_range(panel.y_axis, extents.back().y));
  }
  if (chart.share_x) {
    const AxisRange shared = resolve_axis_range(chart.panels.back().x_axis, shared_x);
    std::fill(x_ranges.begin(), x_ranges.end(), shared);
  }

  // A panel whose legend finds no corner clear of its data gets room above them, where its
  // vertical range is open, and the panels are laid out again.
  const drawing::Scene header = scene;
  std::vector<PanelLayout> layouts =
      draw_panels(scene, chart, measurer, x_ranges, y_ranges, top, bottom);
  bool again = false;
  for (std::size_t i = 0; i < chart.panels.size(); ++i) {
    const Panel& panel = chart.panels[i];
    const PanelLayout& layout = layouts[i];
    if (layout.labels.legend_clear || panel.y_axis.max || extents[i].y.empty() ||
        panel.y_axis.scale != AxisScale::linear) {
      continue;
    }
    const double share = (layout.labels.legend_height + LEGEND_ROOM) / layout.plot_height;
    if (share >= LARGEST_LEGEND_SHARE) continue;
    DataExtent taller = extents[i].y;
    taller.include(taller.low() + (taller.high() - taller.low()) / (1 - share));
    y_ranges[i] = resolve_axis_range(panel.y_axis, taller);
    again = true;
  }
  if (again) {
    scene = header;
    draw_panels(scene, chart, measurer, x_ranges, y_ranges, top, bottom);
  }
  return scene;
}

drawing::Scene layout_chart(const Chart& chart, const drawing::TextMeasurer& measurer,
                            drawing::PaperSize paper) {
  Chart sized = chart;
  const drawing::SheetArea area = drawing::drawing_area(paper);
  sized.width = area.width;
  sized.height = area.height;
  drawing::Scene scene = layout_chart(sized, measurer);
  drawing::put_on_sheet(scene, paper);
  return scene;
}

}  // namespace heatbal::chart
