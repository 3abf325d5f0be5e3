/*
 * Finds shapes and labels of a laid-out scene by layer and key, and measures how they lie to each
 * other, so that chart tests can check geometry without rendering. The lookups return pointers
 * into the scene, which must outlive them and stay unchanged. On top of them, label_overlaps
 * gathers the labels inside the plots and returns its findings as text, leaving the caller to turn
 * them into test failures.
 */
#include "charts/chart_test_support.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing/scene_geometry.hpp"
#include "heatbal/chart/chart_layout.hpp"

namespace heatbal::chart_testing {

using drawing::Box;
using drawing::Point;

Box plot_area(const drawing::Scene& scene, int number) {
  const drawing::Shape* area =
      shape_with_key(scene, chart::layer::PLOT_AREA, std::to_string(number));
  // A panel that is not there gives a default box, not an error. A plot area that is not a
  // rectangle makes std::get throw.
  if (area == nullptr) return {};
  return std::get<drawing::Rectangle>(area->geometry).box;
}

// Keeps the scene's drawing order; a layer with no shapes gives an empty list, so callers should
// check that before looping.
std::vector<const drawing::Shape*> shapes_in(const drawing::Scene& scene, std::string_view layer) {
  std::vector<const drawing::Shape*> found;
  for (const drawing::Shape& shape : scene.shapes) {
    if (shape.layer == layer) found.push_back(&shape);
  }
  return found;
}

std::vector<const drawing::Label*> labels_in(const drawing::Scene& scene, std::string_view layer) {
  std::vector<const drawing::Label*> found;
  for (const drawing::Label& label : scene.labels) {
    if (label.layer == layer) found.push_back(&label);
  }
  return found;
}

// The first match wins if a key occurs twice in a layer; null means there is none.
const drawing::Shape* shape_with_key(const drawing::Scene& scene, std::string_view layer,
                                     std::string_view key) {
  for (const drawing::Shape& shape : scene.shapes) {
    if (shape.layer == layer && shape.key == key) return &shape;
  }
  return nullptr;
}

// Taken from the bounding box, so it works for any form of marker.
Point marker_center(const drawing::Shape& shape) {
  return drawing::shape_box(shape).center();
}

// Stays infinite when the list holds no polyline with at least two points, so a "less than" check
// on the result then fails.
double distance_to_lines(Point point, const std::vector<const drawing::Shape*>& lines) {
  double nearest = std::numeric_limits<double>::infinity();
  for (const drawing::Shape* shape : lines) {
    const auto* line = std::get_if<drawing::Polyline>(&shape->geometry);
    if (line == nullptr) continue;
    for (std::size_t i = 1; i < line->points.size(); ++i) {
      const Point a = line->points[i - 1];
      const Point b = line->points[i];
      const double dx = b.x - a.x;
      const double dy = b.y - a.y;
      const double length2 = dx * dx + dy * dy;
      // Projects the point on the segment and clamps to its ends. For (0,0) to (10,0) and the
      // point (13,4), t = 130/100 is cut to 1 and the distance is hypot(3,4) = 5. Two equal points
      // would divide by zero, so t is 0 there.
      const double t =
          length2 == 0
              ? 0
              : std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / length2, 0.0, 1.0);
      nearest = std::min(nearest, std::hypot(point.x - (a.x + t * dx), point.y - (a.y + t * dy)));
    }
  }
  return nearest;
}

// The result is grouped by layer in the order listed here, not in the scene's order.
std::vector<const drawing::Label*> plot_labels(const drawing::Scene& scene) {
  std::vector<const drawing::Label*> found;
  for (const std::string_view layer : {chart::layer::MARKER_LABEL, chart::layer::CURVE_LABEL,
                                       chart::layer::RULE_LABEL, chart::layer::LEGEND}) {
    for (const drawing::Label* label : labels_in(scene, layer)) found.push_back(label);
  }
  return found;
}

std::vector<std::string> label_overlaps(const drawing::Scene& scene,
                                        const std::vector<std::string>& marker_layers) {
  std::vector<std::string> problems;
  std::vector<Box> areas;
  for (const drawing::Shape* area : shapes_in(scene, chart::layer::PLOT_AREA)) {
    areas.push_back(std::get<drawing::Rectangle>(area->geometry).box);
  }
  const std::vector<const drawing::Label*> labels = plot_labels(scene);
  const auto name = [](const drawing::Label* label) {
    return std::string(label->layer) + " '" + label->text + "'";
  };
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Box box = drawing::covered_box(*labels[i]);
    // Lying wholly inside one area is enough, as a chart may have several panels. With no plot
    // area at all, every label is reported.
    if (std::none_of(areas.begin(), areas.end(),
                     [&](const Box& area) { return drawing::contains(area, box); })) {
      problems.push_back(name(labels[i]) + " leaves the plot area");
    }
    // Starting after i reports each overlapping pair once and never compares a label with itself.
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      // The legend's own texts stand side by side in its box.
      if (labels[i]->layer == chart::layer::LEGEND && labels[j]->layer == chart::layer::LEGEND) {
        continue;
      }
      if (drawing::intersects(box, drawing::covered_box(*labels[j]))) {
        problems.push_back(name(labels[i]) + " overlaps " + name(labels[j]));
      }
    }
    // Legend texts are tested here too, and a label is also held clear of the marker it names.
    for (const std::string& layer : marker_layers) {
      for (const drawing::Shape* marker : shapes_in(scene, layer)) {
        if (drawing::box_meets_shape(box, *marker)) {
          problems.push_back(name(labels[i]) + " covers marker " + marker->key);
        }
      }
    }
  }
  return problems;
}

}  // namespace heatbal::chart_testing
