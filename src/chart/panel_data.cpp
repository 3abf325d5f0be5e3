/*
 * Draws a panel's curves, rules and markers into the scene and returns where their ink lies, for
 * use in placing labels. Data points are turned into page positions by the frame, curves are
 * clipped to the plot, and rules and markers outside it are skipped. Shapes are appended in the
 * order curves, rules, markers, so markers lie on top. Labelled markers that crowd each other are
 * then gathered into clusters, each with one joined text, while the boxes of all drawn markers are
 * returned whether labelled or not.
 */
#include "chart/panel_data.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "chart/clipping.hpp"
#include "chart/marker_geometry.hpp"
#include "heatbal/chart/chart_layout.hpp"

namespace heatbal::chart {

namespace {

using drawing::Box;
using drawing::Point;

// A marker that passed the plot test, with its page position. It points into the panel's markers,
// so it must not outlive the panel.
struct PlacedMarker {
  const Marker* marker;
  Point center;
  Box box;
};

// Groups of labelled markers that share one label: markers whose labels stand in the same
// colour (one series) and whose centres are closer than the larger one's size, joined by
// union-find. The markers are sorted into square cells as wide as the largest marker, so each
// one is compared only with those of its own and the eight neighbouring cells: n log n however
// many markers there are. Unlabelled markers take part in no group: they are obstacles only.
std::vector<std::vector<std::size_t>> overlapping_groups(const std::vector<PlacedMarker>& placed) {
  std::vector<std::size_t> labelled;
  double cell = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (placed[i].marker->label.empty()) continue;
    labelled.push_back(i);
    cell = std::max(cell, placed[i].marker->style.size);
  }
  // No labelled markers, or only markers of size 0: any positive width will do, and it keeps
  // cell_of from dividing by zero.
  if (!(cell > 0)) cell = 1;
  struct Entry {
    std::int64_t column;
    std::int64_t row;
    std::size_t member;  // index into `labelled`
  };
  const auto cell_of = [cell](double coordinate) {
    // Rounds down rather than towards zero: with cells 10 wide, -5 belongs to column -1 and 5 to
    // column 0, where a plain cast would put both in 0.
    return static_cast<std::int64_t>(std::floor(coordinate / cell));
  };
  std::vector<Entry> entries;
  entries.reserve(labelled.size());
  for (std::size_t m = 0; m < labelled.size(); ++m) {
    const Point& center = placed[labelled[m]].center;
    entries.push_back({cell_of(center.x), cell_of(center.y), m});
  }
  // The member index is left out of the order so that equal_range finds all entries of a cell with
  // one probe.
  const auto before = [](const Entry& a, const Entry& b) {
    return a.column != b.column ? a.column < b.column : a.row < b.row;
  };
  std::sort(entries.begin(), entries.end(), before);

  std::vector<std::size_t> parent(labelled.size());
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  // Each step also links a member to its grandparent, which shortens the chain for later lookups.
  const auto root = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const Entry& entry : entries) {
    const PlacedMarker& a = placed[labelled[entry.member]];
    // Neighbouring cells are enough because no reach exceeds the cell width: centres less than 10
    // apart in cells 10 wide differ by at most one column and one row.
    for (std::int64_t dc = -1; dc <= 1; ++dc) {
      for (std::int64_t dr = -1; dr <= 1; ++dr) {
        const Entry probe{entry.column + dc, entry.row + dr, 0};
        const auto [first, last] = std::equal_range(entries.begin(), entries.end(), probe, before);
        for (auto other = first; other != last; ++other) {
          // Skips the marker itself and lets each pair be tested once, from its lower member.
          if (other->member <= entry.member) continue;
          const PlacedMarker& b = placed[labelled[other->member]];
          if (!(a.marker->label_color == b.marker->label_color)) continue;
          const double reach = std::max(a.marker->style.size, b.marker->style.size);
          // Sizes 6 and 10 give a reach of 10: centres 9 apart join, centres exactly 10 apart do
          // not. Joining carries over, so two markers far apart can share a group through one
          // between them.
          if (std::hypot(a.center.x - b.center.x, a.center.y - b.center.y) < reach) {
            const std::size_t ra = root(entry.member);
            const std::size_t rb = root(other->member);
            // The group keeps its earliest member as root, so groups come in marker order.
            parent[std::max(ra, rb)] = std::min(ra, rb);
          }
        }
      }
    }
  }
  std::vector<std::vector<std::size_t>> groups;
  std::vector<int> group_of(labelled.size(), -1);
  // Walking members in ascending order meets each root before the rest of its group, so a group is
  // opened by its earliest marker and its indices, which refer to `placed`, stay ascending.
  for (std::size_t m = 0; m < labelled.size(); ++m) {
    const std::size_t r = root(m);
    if (group_of[r] < 0) {
      group_of[r] = static_cast<int>(groups.size());
      groups.emplace_back();
    }
    groups[static_cast<std::size_t>(group_of[r])].push_back(labelled[m]);
  }
  return groups;
}

// Merges a group into one cluster. The group must not be empty, as its first marker supplies the
// key and the colour; the colour is the same for all members because overlapping_groups joins only
// equal ones.
MarkerCluster cluster_of(const std::vector<PlacedMarker>& placed,
                         const std::vector<std::size_t>& members) {
  MarkerCluster cluster;
  cluster.box = placed[members.front()].box;
  cluster.key = placed[members.front()].marker->key;
  cluster.color = placed[members.front()].marker->label_color;
  std::vector<std::string> texts;
  for (const std::size_t i : members) {
    const Marker& marker = *placed[i].marker;
    cluster.box = drawing::united(cluster.box, placed[i].box);
    // Repeated labels are named once, in order of first appearance: A, B, A becomes "A, B".
    if (std::find(texts.begin(), texts.end(), marker.label) == texts.end()) {
      texts.push_back(marker.label);
    }
  }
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
    // The ink is given the curve's address, so the panel must stay in place for as long as the
    // result is used.
    CurveInk curve_ink{&curve, clip_polyline(page, frame.plot)};
    // A curve that leaves the plot and returns gives several shapes with the same layer and key.
    // Each run is copied into its shape, since the ink keeps the runs too.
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
    // Written as a negated range test so that a position that is not a number is skipped as well.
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
      // Measured around the origin, the box's bottom is the marker's reach, outline included. A
      // circle of size 8 reaches 4.55, so its centre goes 6.05 below the top edge and its box
      // starts 1.5 below it. The data's own y no longer matters, but x must still fall inside the
      // plot.
      const Box probe = marker_box(marker.style, {0, 0});
      center.y = frame.plot.top + probe.bottom + 1.5;
    }
    // Only the centre is tested, so a marker near the edge is drawn whole and may reach past the
    // plot.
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
