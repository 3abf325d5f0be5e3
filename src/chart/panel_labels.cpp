#include "chart/panel_labels.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "chart/chart_style.hpp"
#include "chart/label_placer.hpp"
#include "chart/marker_geometry.hpp"
#include "heatbal/chart/chart_layout.hpp"

namespace heatbal::chart {

namespace {

using drawing::Box;
using drawing::HorizontalAnchor;
using drawing::Point;
using drawing::VerticalAnchor;

// The legend keeps this far inside the plot area; its rows have this much padding around.
constexpr double LEGEND_INSET = 6;
constexpr double LEGEND_PADDING = 6;
constexpr double LEGEND_SAMPLE_WIDTH = 22;
constexpr double LEGEND_TEXT_GAP = 6;
constexpr double LEGEND_ROW_GAP = 3;
// The legend keeps this much more room from markers, which their labels need.
constexpr double LEGEND_CLEARANCE = 14;
// A colour scale's bar in the legend.
constexpr double SCALE_WIDTH = 150;
constexpr double SCALE_HEIGHT = 8;

// Distances of a marker label from its cluster, nearest first; from the third on a leader line
// joins them.
constexpr std::array<double, 8> MARKER_LABEL_RINGS = {2, 5, 10, 17, 26, 38, 52, 70};
constexpr std::size_t FIRST_LEADER_RING = 2;
// What moving a label one ring further out costs, against crossing a curve of weight 1.
constexpr double RING_COST = 0.45;
constexpr double DIRECTION_COST = 0.04;
// Candidate spacing along a curve for its label, and what each point of distance from the
// place the label belongs costs.
constexpr double CURVE_LABEL_STEP = 4;
constexpr double CURVE_LABEL_DISTANCE_COST = 0.012;
constexpr double CURVE_LABEL_BESIDE_COST = 0.35;
// A curve's label that crosses another curve reads as that curve's: crossing costs it this
// many times what it costs a marker's label.
constexpr double CURVE_LABEL_CROSSING_FACTOR = 4;
// A rule's label looks for room in this many rows down from the top of the plot area; what a
// label's crossing of a rule costs, against a curve of weight 1.
constexpr std::size_t RULE_LABEL_ROWS = 4;
constexpr double RULE_WEIGHT = 20;

drawing::LabelFrame halo() {
  return {style::HALO_PADDING, 1.5, style::HALO, std::nullopt};
}

// A label whose covered box (text and halo) is `covered`.
drawing::Label haloed_label(const drawing::TextMeasurer& measurer, const std::string& text,
                            const drawing::Font& font, const Box& covered, drawing::Color color,
                            std::string_view layer_name, std::string key) {
  drawing::Label label = drawing::measured_label(
      measurer, text, font, {covered.left + style::HALO_PADDING, covered.top + style::HALO_PADDING},
      HorizontalAnchor::left, VerticalAnchor::top, color);
  label.frame = halo();
  label.layer = layer_name;
  label.key = std::move(key);
  return label;
}

// The covered size of a haloed text.
drawing::TextExtent haloed_extent(const drawing::TextMeasurer& measurer, const std::string& text,
                                  const drawing::Font& font) {
  drawing::TextExtent extent = measurer.measure(text, font);
  extent.width += 2 * style::HALO_PADDING;
  extent.height += 2 * style::HALO_PADDING;
  return extent;
}

Box box_at(double left, double top, const drawing::TextExtent& extent) {
  return {left, top, left + extent.width, top + extent.height};
}

Box centred_box(Point center, const drawing::TextExtent& extent) {
  return box_at(center.x - extent.width / 2, center.y - extent.height / 2, extent);
}

// -- legend --

struct LegendRow {
  const LegendEntry* entry;
  drawing::TextExtent text;
  double height;
  double width;  // from the row's left edge inside the padding
};

LegendRow legend_row(const LegendEntry& entry, const drawing::TextMeasurer& measurer) {
  const drawing::TextExtent text = measurer.measure(entry.text, style::legend_font());
  if (entry.scale) {
    const drawing::TextExtent ends =
        measurer.measure(entry.scale->low + entry.scale->high, style::legend_font());
    const double height = text.height + LEGEND_ROW_GAP + SCALE_HEIGHT + 1 + ends.height;
    return {&entry, text, height, std::max({text.width, SCALE_WIDTH, ends.width + 12})};
  }
  const double marker_height = entry.marker ? entry.marker->size + 2 : 0;
  return {&entry, text, std::max(text.height, marker_height),
          LEGEND_SAMPLE_WIDTH + LEGEND_TEXT_GAP + text.width};
}

drawing::Label legend_text(const drawing::TextMeasurer& measurer, const std::string& text, Point at,
                           HorizontalAnchor horizontal, VerticalAnchor vertical,
                           const std::string& key) {
  drawing::Label label = drawing::measured_label(measurer, text, style::legend_font(), at,
                                                 horizontal, vertical, style::TEXT);
  label.layer = layer::LEGEND;
  label.key = key;
  return label;
}

// The scale's name, the bar of its colours and the values at its ends.
void draw_scale_row(drawing::Scene& scene, const LegendRow& row, double left, double top,
                    const drawing::TextMeasurer& measurer) {
  const ColorScale& scale = *row.entry->scale;
  const std::string& key = row.entry->text;
  scene.labels.push_back(legend_text(measurer, row.entry->text, {left, top}, HorizontalAnchor::left,
                                     VerticalAnchor::top, key));
  const double bar_top = top + row.text.height + LEGEND_ROW_GAP;
  const double bar_width = std::max(row.width, SCALE_WIDTH);
  const double step =
      bar_width / static_cast<double>(std::max<std::size_t>(scale.colors.size(), 1));
  for (std::size_t i = 0; i < scale.colors.size(); ++i) {
    drawing::Shape cell;
    const double x = left + step * static_cast<double>(i);
    // Each cell reaches a little into the next, so that no seam shows between them.
    cell.geometry = drawing::Rectangle{
        {x, bar_top, std::min(x + step + 0.3, left + bar_width), bar_top + SCALE_HEIGHT}, 0};
    cell.fill = scale.colors[i];
    cell.layer = layer::LEGEND;
    cell.key = key;
    scene.shapes.push_back(std::move(cell));
  }
  drawing::Shape frame;
  frame.geometry = drawing::Rectangle{{left, bar_top, left + bar_width, bar_top + SCALE_HEIGHT}, 0};
  frame.stroke = drawing::Stroke{style::LEGEND_FRAME, 0.5, {}};
  frame.layer = layer::LEGEND;
  frame.key = key;
  scene.shapes.push_back(std::move(frame));
  const double ends_top = bar_top + SCALE_HEIGHT + 1;
  scene.labels.push_back(legend_text(measurer, scale.low, {left, ends_top}, HorizontalAnchor::left,
                                     VerticalAnchor::top, key));
  scene.labels.push_back(legend_text(measurer, scale.high, {left + bar_width, ends_top},
                                     HorizontalAnchor::right, VerticalAnchor::top, key));
}

PanelLabels draw_legend(drawing::Scene& scene, const Panel& panel, LabelPlacer& placer,
                        const PanelFrame& frame, const drawing::TextMeasurer& measurer) {
  if (panel.legend.empty()) return {};
  std::vector<LegendRow> rows;
  double content_width = 0;
  double height = 2 * LEGEND_PADDING - LEGEND_ROW_GAP;
  for (const LegendEntry& entry : panel.legend) {
    rows.push_back(legend_row(entry, measurer));
    content_width = std::max(content_width, rows.back().width);
    height += rows.back().height + LEGEND_ROW_GAP;
  }
  const double width = 2 * LEGEND_PADDING + content_width;
  const Box& plot = frame.plot;
  const double left = plot.left + LEGEND_INSET;
  const double right = plot.right - LEGEND_INSET - width;
  // Labelled rules keep the top row of the plot area for their labels: the legend starts below.
  const bool rule_labels = std::any_of(panel.rules.begin(), panel.rules.end(),
                                       [](const Rule& rule) { return !rule.label.empty(); });
  const double rule_row =
      rule_labels ? haloed_extent(measurer, "pass", style::rule_label_font()).height + 2 : 0;
  const double top = plot.top + LEGEND_INSET + rule_row;
  const double bottom = plot.bottom - LEGEND_INSET - height;
  // Corners in order of preference: top left, top right, bottom right, bottom left.
  const std::array<Candidate, 4> corners = {
      {{{left, top, left + width, top + height}, 0},
       {{right, top, right + width, top + height}, 0.01},
       {{right, bottom, right + width, bottom + height}, 0.02},
       {{left, bottom, left + width, bottom + height}, 0.03}}};
  std::optional<Box> chosen = placer.place(corners, -1, LEGEND_CLEARANCE);
  if (!chosen) chosen = placer.place(corners);
  const Box box = chosen ? *chosen : placer.place_least_covering(corners);
  const PanelLabels report{chosen && placer.crossing_cost(box) == 0, height};

  drawing::Shape background;
  background.geometry = drawing::Rectangle{box, 2};
  background.fill = style::PAPER;
  background.stroke = drawing::Stroke{style::LEGEND_FRAME, 0.7, {}};
  background.layer = layer::LEGEND;
  scene.shapes.push_back(std::move(background));

  double row_top = box.top + LEGEND_PADDING;
  for (const LegendRow& row : rows) {
    const double middle = row_top + row.height / 2;
    const double sample_left = box.left + LEGEND_PADDING;
    if (row.entry->scale) {
      draw_scale_row(scene, row, sample_left, row_top, measurer);
      row_top += row.height + LEGEND_ROW_GAP;
      continue;
    }
    if (row.entry->line) {
      drawing::Shape line;
      line.geometry =
          drawing::Polyline{{{sample_left, middle}, {sample_left + LEGEND_SAMPLE_WIDTH, middle}}};
      line.stroke = row.entry->line;
      line.layer = layer::LEGEND;
      line.key = row.entry->text;
      scene.shapes.push_back(std::move(line));
    }
    if (row.entry->marker) {
      drawing::Shape marker =
          marker_shape(*row.entry->marker, {sample_left + LEGEND_SAMPLE_WIDTH / 2, middle});
      marker.layer = layer::LEGEND;
      marker.key = row.entry->text;
      scene.shapes.push_back(std::move(marker));
    }
    scene.labels.push_back(legend_text(
        measurer, row.entry->text, {sample_left + LEGEND_SAMPLE_WIDTH + LEGEND_TEXT_GAP, middle},
        HorizontalAnchor::left, VerticalAnchor::middle, row.entry->text));
    row_top += row.height + LEGEND_ROW_GAP;
  }
  return report;
}

// -- rules --

// Every rule's label stands at the top of the plot area, right of its rule or else left of
// it, a row lower where the top row is taken; rules weigh so much that no label crosses one
// while it has room elsewhere.
void label_rules(drawing::Scene& scene, const Panel& panel, LabelPlacer& placer,
                 const PanelFrame& frame, const drawing::TextMeasurer& measurer) {
  for (const Rule& rule : panel.rules) {
    if (rule.label.empty()) continue;
    const double x = frame.x.to_page(rule.x);
    if (!(x >= frame.plot.left && x <= frame.plot.right)) continue;
    const drawing::TextExtent extent =
        haloed_extent(measurer, rule.label, style::rule_label_font());
    std::vector<Candidate> candidates;
    for (std::size_t row = 0; row < RULE_LABEL_ROWS; ++row) {
      const double top = frame.plot.top + 2 + static_cast<double>(row) * (extent.height + 1);
      candidates.push_back({box_at(x + 2, top, extent), static_cast<double>(row) * RING_COST});
      candidates.push_back({box_at(x - 2 - extent.width, top, extent),
                            static_cast<double>(row) * RING_COST + DIRECTION_COST});
    }
    std::optional<Box> box = placer.place(candidates);
    if (!box) box = placer.place_least_covering(candidates);
    scene.labels.push_back(haloed_label(measurer, rule.label, style::rule_label_font(), *box,
                                        style::MUTED_TEXT, layer::RULE_LABEL, rule.label));
  }
}

// -- markers --

// Where a label stands around its cluster: the eight directions, right of the marker first.
struct Direction {
  int dx;
  int dy;
};
constexpr std::array<Direction, 8> DIRECTIONS = {
    {{1, 0}, {1, -1}, {1, 1}, {-1, 0}, {-1, -1}, {-1, 1}, {0, -1}, {0, 1}}};

Box beside(const Box& cluster, Direction direction, double distance,
           const drawing::TextExtent& extent) {
  const double diagonal = direction.dx != 0 && direction.dy != 0 ? 0.6 : 1;
  const double d = distance * diagonal;
  double left = cluster.center().x - extent.width / 2;
  if (direction.dx > 0) left = cluster.right + d;
  if (direction.dx < 0) left = cluster.left - d - extent.width;
  double top = cluster.center().y - extent.height / 2;
  if (direction.dy < 0) top = cluster.top - d - extent.height;
  if (direction.dy > 0) top = cluster.bottom + d;
  return box_at(left, top, extent);
}

// The point of the box nearest to `point`.
Point nearest_on_box(const Box& box, Point point) {
  return {std::clamp(point.x, box.left, box.right), std::clamp(point.y, box.top, box.bottom)};
}

void draw_leader(drawing::Scene& scene, const MarkerCluster& cluster, const Box& label_box) {
  const Point center = cluster.box.center();
  const Point end = nearest_on_box(label_box, center);
  const double dx = end.x - center.x;
  const double dy = end.y - center.y;
  const double length = std::hypot(dx, dy);
  const double start_offset = std::max(cluster.box.width(), cluster.box.height()) / 2 + 0.5;
  if (length <= start_offset + 1) return;
  const Point start{center.x + dx / length * start_offset, center.y + dy / length * start_offset};
  drawing::Shape leader;
  leader.geometry = drawing::Polyline{{start, end}};
  leader.stroke = drawing::Stroke{style::LEADER, style::LEADER_WIDTH, {}};
  leader.layer = layer::LEADER;
  leader.key = cluster.key;
  scene.shapes.push_back(std::move(leader));
}

void label_markers(drawing::Scene& scene, const PanelInk& ink, LabelPlacer& placer,
                   const drawing::TextMeasurer& measurer) {
  for (const MarkerCluster& cluster : ink.clusters) {
    if (cluster.text.empty()) continue;
    const drawing::TextExtent extent =
        haloed_extent(measurer, cluster.text, style::marker_label_font());
    std::vector<Candidate> candidates;
    for (std::size_t ring = 0; ring < MARKER_LABEL_RINGS.size(); ++ring) {
      for (std::size_t d = 0; d < DIRECTIONS.size(); ++d) {
        candidates.push_back({beside(cluster.box, DIRECTIONS[d], MARKER_LABEL_RINGS[ring], extent),
                              ring * RING_COST + d * DIRECTION_COST});
      }
    }
    std::optional<Box> box = placer.place(candidates);
    // Nowhere free: where it covers least, rather than leave the point unnamed.
    if (!box) box = placer.place_least_covering(candidates);
    const double distance =
        std::max({cluster.box.left - box->right, box->left - cluster.box.right,
                  cluster.box.top - box->bottom, box->top - cluster.box.bottom});
    if (distance >= MARKER_LABEL_RINGS[FIRST_LEADER_RING] * 0.6 - 1e-9) {
      draw_leader(scene, cluster, *box);
    }
    scene.labels.push_back(haloed_label(measurer, cluster.text, style::marker_label_font(), *box,
                                        cluster.color, layer::MARKER_LABEL, cluster.key));
  }
}

// -- curves --

// Points every `step` along the runs, with their distance along the curve.
struct CurveSpot {
  Point point;
  double along;
};
std::vector<CurveSpot> spots_along(const CurveInk& curve, double step) {
  std::vector<CurveSpot> spots;
  double along = 0;
  for (const std::vector<Point>& run : curve.runs) {
    double next = along;
    for (std::size_t i = 1; i < run.size(); ++i) {
      const double length = std::hypot(run[i].x - run[i - 1].x, run[i].y - run[i - 1].y);
      while (next <= along + length && length > 0) {
        const double t = (next - along) / length;
        spots.push_back({{run[i - 1].x + t * (run[i].x - run[i - 1].x),
                          run[i - 1].y + t * (run[i].y - run[i - 1].y)},
                         next});
        next += step;
      }
      along += length;
    }
  }
  return spots;
}

void label_curves(drawing::Scene& scene, const PanelFrame& frame, const PanelInk& ink,
                  LabelPlacer& placer, const drawing::TextMeasurer& measurer) {
  for (std::size_t c = 0; c < ink.curves.size(); ++c) {
    const CurveInk& curve = ink.curves[c];
    if (!curve.curve->label || curve.runs.empty()) continue;
    const CurveLabel& label = *curve.curve->label;
    const std::vector<CurveSpot> spots = spots_along(curve, CURVE_LABEL_STEP);
    if (spots.empty()) continue;
    // Where the label belongs: the spot nearest the point asked for, or the middle.
    double wanted = spots.back().along / 2;
    if (label.near) {
      const Point near = frame.to_page(*label.near);
      double nearest = std::numeric_limits<double>::infinity();
      for (const CurveSpot& spot : spots) {
        const double distance = std::hypot(spot.point.x - near.x, spot.point.y - near.y);
        if (distance < nearest) {
          nearest = distance;
          wanted = spot.along;
        }
      }
    }
    const drawing::TextExtent extent =
        haloed_extent(measurer, label.text, style::curve_label_font());
    std::vector<Candidate> candidates;
    // On the curve, over a halo that interrupts it; or just beside it (above, below, left or
    // right), where a neighbouring curve runs too close for the label to sit on its own
    // without crossing that one.
    const double lift = extent.height / 2 + style::LABEL_GAP;
    const double shift = extent.width / 2 + style::LABEL_GAP;
    for (const CurveSpot& spot : spots) {
      const double cost = std::fabs(spot.along - wanted) * CURVE_LABEL_DISTANCE_COST;
      candidates.push_back({centred_box(spot.point, extent), cost});
      const double beside = cost + CURVE_LABEL_BESIDE_COST;
      const Point p = spot.point;
      for (const Point offset :
           {Point{0, -lift}, Point{0, lift}, Point{-shift, 0}, Point{shift, 0}}) {
        candidates.push_back({centred_box({p.x + offset.x, p.y + offset.y}, extent), beside});
      }
    }
    if (const std::optional<Box> box =
            placer.place(candidates, static_cast<int>(c), 0, CURVE_LABEL_CROSSING_FACTOR)) {
      scene.labels.push_back(haloed_label(measurer, label.text, style::curve_label_font(), *box,
                                          label.color, layer::CURVE_LABEL, curve.curve->key));
    }
  }
}

}  // namespace

PanelLabels place_panel_labels(drawing::Scene& scene, const PanelFrame& frame, const Panel& panel,
                               const PanelInk& ink, const drawing::TextMeasurer& measurer) {
  LabelPlacer placer(drawing::inflated(frame.plot, -1), style::LABEL_GAP);
  for (const Box& box : ink.marker_boxes) placer.add_obstacle(box);
  for (std::size_t c = 0; c < ink.curves.size(); ++c) {
    for (const std::vector<Point>& run : ink.curves[c].runs) {
      placer.add_line(run, ink.curves[c].curve->crossing_weight, static_cast<int>(c));
    }
  }
  for (const Rule& rule : panel.rules) {
    const double x = frame.x.to_page(rule.x);
    if (!(x >= frame.plot.left && x <= frame.plot.right)) continue;
    const std::array<Point, 2> line = {{{x, frame.plot.top}, {x, frame.plot.bottom}}};
    placer.add_line(line, RULE_WEIGHT);
  }
  const PanelLabels report = draw_legend(scene, panel, placer, frame, measurer);
  label_rules(scene, panel, placer, frame, measurer);
  label_markers(scene, ink, placer, measurer);
  label_curves(scene, frame, ink, placer, measurer);
  return report;
}

}  // namespace heatbal::chart
