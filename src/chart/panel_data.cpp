#include "chart/panel_data.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "chart/clipping.hpp"
#include "chart/marker_geometry.hpp"
#include "heatbal/chart/chart_layout.hpp"

namespace heatbal::chart {

namespace {

using drawing::Box;
using drawing::Point;

struct PlacedMarker {
  const Marker* marker;
  Point center;
  Box box;
};

// Groups of markers whose centres are closer than the larger one's size, by union-find.
std::vector<std::vector<std::size_t>> overlapping_groups(const std::vector<PlacedMarker>& placed) {
  std::vector<std::size_t> parent(placed.size());
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  const auto root = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const double reach = std::max(placed[i].marker->style.size, placed[j].marker->style.size);
      const double distance = std::hypot(placed[i].center.x - placed[j].center.x,
                                         placed[i].center.y - placed[j].center.y);
      if (distance < reach) parent[root(j)] = root(i);
    }
  }
  std::vector<std::vector<std::size_t>> groups;
  std::vector<int> group_of(placed.size(), -1);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const std::size_t r = root(i);
    if (group_of[r] < 0) {
      group_of[r] = static_cast<int>(groups.size());
      groups.emplace_back();
    }
    groups[static_cast<std::size_t>(group_of[r])].push_back(i);
  }
  return groups;
}

MarkerCluster cluster_of(const std::vector<PlacedMarker>& placed,
                         const std::vector<std::size_t>& members) {
  MarkerCluster cluster;
  cluster.box = placed[members.front()].box;
  cluster.key = placed[members.front()].marker->key;
  std::vector<std::string> texts;
  bool one_color = true;
  for (const std::size_t i : members) {
    const Marker& marker = *placed[i].marker;
    cluster.box = drawing::united(cluster.box, placed[i].box);
    if (marker.label.empty()) continue;
    if (texts.empty()) {
      cluster.color = marker.label_color;
    } else if (!(marker.label_color == cluster.color)) {
      one_color = false;
    }
    if (std::find(texts.begin(), texts.end(), marker.label) == texts.end()) {
      texts.push_back(marker.label);
    }
  }
  if (!one_color) cluster.color = drawing::rgb(0x1B1B1B);
  for (const std::string& text : texts) {
    if (!cluster.text.empty()) cluster.text += ", ";
    cluster.text += text;
  }
  return cluster;
}

}  // namespace

PanelInk draw_panel_data(drawing::Scene& scene, const PanelFrame& frame, const Panel& panel) {
  PanelInk ink;
  for (const Curve& curve : panel.curves) {
    std::vector<Point> page;
    page.reserve(curve.points.size());
    for (const DataPoint& point : curve.points) page.push_back(frame.to_page(point));
    CurveInk curve_ink{&curve, clip_polyline(page, frame.plot)};
    for (const std::vector<Point>& run : curve_ink.runs) {
      drawing::Shape shape;
      shape.geometry = drawing::Polyline{run};
      shape.stroke = curve.stroke;
      shape.layer = curve.layer;
      shape.key = curve.key;
      scene.shapes.push_back(std::move(shape));
    }
    ink.curves.push_back(std::move(curve_ink));
  }

  for (const Rule& rule : panel.rules) {
    const double x = frame.x.to_page(rule.x);
    if (!(x >= frame.plot.left && x <= frame.plot.right)) continue;
    drawing::Shape shape;
    shape.geometry = drawing::Polyline{{{x, frame.plot.top}, {x, frame.plot.bottom}}};
    shape.stroke = rule.stroke;
    shape.layer = layer::RULE;
    shape.key = rule.label;
    scene.shapes.push_back(std::move(shape));
  }

  std::vector<PlacedMarker> placed;
  for (const Marker& marker : panel.markers) {
    Point center = frame.to_page(marker.at);
    if (marker.on_top_edge) {
      const Box probe = marker_box(marker.style, {0, 0});
      center.y = frame.plot.top + probe.bottom + 1.5;
    }
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !inside(frame.plot, center)) {
      continue;
    }
    placed.push_back({&marker, center, marker_box(marker.style, center)});
  }
  for (const PlacedMarker& p : placed) {
    drawing::Shape shape = marker_shape(p.marker->style, p.center);
    shape.layer = p.marker->layer;
    shape.key = p.marker->key;
    scene.shapes.push_back(std::move(shape));
    ink.marker_boxes.push_back(p.box);
  }
  for (const std::vector<std::size_t>& group : overlapping_groups(placed)) {
    ink.clusters.push_back(cluster_of(placed, group));
  }
  return ink;
}

}  // namespace heatbal::chart
