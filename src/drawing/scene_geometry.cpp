/*
 * Measures what a scene's items cover and shifts or grows the page to hold them. Outlines come
 * from the geometry alone; stroke width and arrowheads are added on top, both for the covered box
 * and for the meeting test. Arrowheads are computed from a polyline's points whenever needed, so
 * moving the points moves them too. Fitting the page measures the content once, translates it, and
 * then sizes the page from the old measurements plus the shift.
 */
#include "drawing/scene_geometry.hpp"

#include <algorithm>
#include <cstddef>

#include "drawing/text_measurer.hpp"

namespace heatbal::drawing {

namespace {

bool has_start_arrow(const Polyline& line) {
  return line.arrows == ArrowEnds::start || line.arrows == ArrowEnds::both;
}

bool has_end_arrow(const Polyline& line) {
  return line.arrows == ArrowEnds::end || line.arrows == ArrowEnds::both;
}

Box outline_box(const Geometry& geometry) {
  struct Visitor {
    Box operator()(const Rectangle& rectangle) const { return rectangle.box; }
    Box operator()(const Ellipse& ellipse) const {
      return {ellipse.center.x - ellipse.radius_x, ellipse.center.y - ellipse.radius_y,
              ellipse.center.x + ellipse.radius_x, ellipse.center.y + ellipse.radius_y};
    }
    Box operator()(const Polygon& polygon) const { return bounding_box(polygon.points); }
    Box operator()(const Polyline& line) const { return bounding_box(line.points); }
  };
  return std::visit(Visitor{}, geometry);
}

void move(Point& point, double dx, double dy) {
  point.x += dx;
  point.y += dy;
}

void move(Box& box, double dx, double dy) {
  box.left += dx;
  box.right += dx;
  box.top += dy;
  box.bottom += dy;
}

}  // namespace

std::vector<ArrowheadTriangle> arrowheads(const Polyline& line) {
  std::vector<ArrowheadTriangle> heads;
  const std::size_t count = line.points.size();
  // A single point gives an arrowhead no direction.
  if (count < 2) return heads;
  if (has_start_arrow(line)) {
    // Runs from the second point to the first, so the head points outward, away from the line.
    heads.push_back(
        arrowhead_triangle(line.points[1], line.points[0], line.arrow_length, line.arrow_width));
  }
  if (has_end_arrow(line)) {
    heads.push_back(arrowhead_triangle(line.points[count - 2], line.points[count - 1],
                                       line.arrow_length, line.arrow_width));
  }
  return heads;
}

std::vector<Box> arrowhead_boxes(const Polyline& line) {
  std::vector<Box> boxes;
  for (const ArrowheadTriangle& head : arrowheads(line)) {
    const Point corners[] = {head.tip, head.base_left, head.base_right};
    boxes.push_back(bounding_box(corners));
  }
  return boxes;
}

Box shape_box(const Shape& shape) {
  Box box = outline_box(shape.geometry);
  // A stroke lies half on each side of the outline, so only half its width reaches beyond. The
  // arrowheads join after this step and are not grown by it.
  if (shape.stroke) box = inflated(box, shape.stroke->width / 2);
  if (const auto* line = std::get_if<Polyline>(&shape.geometry)) {
    for (const Box& head : arrowhead_boxes(*line)) box = united(box, head);
  }
  return box;
}

bool box_meets_shape(const Box& box, const Shape& shape) {
  const double half_stroke = shape.stroke ? shape.stroke->width / 2 : 0;
  // Growing the box by half the stroke stands for growing the shape.
  const Box grown = inflated(box, half_stroke);
  struct Visitor {
    const Box& box;
    bool operator()(const Rectangle& rectangle) const { return intersects(box, rectangle.box); }
    bool operator()(const Ellipse& ellipse) const {
      return box_meets_ellipse(box, ellipse.center, ellipse.radius_x, ellipse.radius_y);
    }
    bool operator()(const Polygon& polygon) const { return box_meets_polygon(box, polygon.points); }
    bool operator()(const Polyline& line) const {
      // Starts at the second point, so a polyline with fewer than two points has no segments to
      // test and meets nothing.
      for (std::size_t i = 1; i < line.points.size(); ++i) {
        if (segment_meets_box(line.points[i - 1], line.points[i], box)) return true;
      }
      for (const ArrowheadTriangle& head : arrowheads(line)) {
        const Point corners[] = {head.tip, head.base_left, head.base_right};
        if (box_meets_polygon(box, corners)) return true;
      }
      return false;
    }
  };
  return std::visit(Visitor{grown}, shape.geometry);
}

Box page_box(const Scene& scene) {
  return {0, 0, scene.width, scene.height};
}

bool inside_page(const Scene& scene, const Box& box) {
  return contains(page_box(scene), box);
}

Box content_box(const Scene& scene) {
  std::vector<Box> boxes;
  for (const Shape& shape : scene.shapes) boxes.push_back(shape_box(shape));
  for (const Label& label : scene.labels) boxes.push_back(covered_box(label));
  if (boxes.empty()) return {};
  // Starts from a real box, not a zero one, which would pull the page's origin into the result.
  Box content = boxes.front();
  for (const Box& box : boxes) content = united(content, box);
  return content;
}

double smallest_text_size(const Scene& scene) {
  double smallest = 0;
  for (const Label& label : scene.labels) {
    // Zero stands for no label seen yet, so the first label's size is taken whatever it is.
    if (smallest == 0 || label.font.size < smallest) smallest = label.font.size;
  }
  return smallest;
}

// Shifts geometry and labels only; the page size and any sheet placement keep their values. A
// label's position and box must move together, or its text and its covered area would part.
void translate(Scene& scene, double dx, double dy) {
  struct Mover {
    double dx;
    double dy;
    void operator()(Rectangle& rectangle) const { move(rectangle.box, dx, dy); }
    void operator()(Ellipse& ellipse) const { move(ellipse.center, dx, dy); }
    void operator()(Polygon& polygon) const {
      for (Point& point : polygon.points) move(point, dx, dy);
    }
    void operator()(Polyline& line) const {
      for (Point& point : line.points) move(point, dx, dy);
    }
  };
  for (Shape& shape : scene.shapes) std::visit(Mover{dx, dy}, shape.geometry);
  for (Label& label : scene.labels) {
    move(label.position, dx, dy);
    move(label.box, dx, dy);
  }
}

void fit_page_to_content(Scene& scene, double margin) {
  // With no items the content box would be a zero box at the origin, and the margin would enlarge
  // an empty page.
  if (scene.shapes.empty() && scene.labels.empty()) return;
  const Box content = content_box(scene);
  // Only a shortfall moves the content: with margin 10, a left edge at -5 gives dx 15, and one at
  // 30 gives 0.
  const double dx = std::max(0.0, margin - content.left);
  const double dy = std::max(0.0, margin - content.top);
  if (dx > 0 || dy > 0) translate(scene, dx, dy);
  // The page widens by the shift, keeping the space on the right, and further if the content needs
  // it: width 100, dx 15 and a right edge at 95 give max(115, 95 + 15 + 10) = 120. The content box
  // predates the move, hence the added dx.
  scene.width = std::max(scene.width + dx, content.right + dx + margin);
  scene.height = std::max(scene.height + dy, content.bottom + dy + margin);
}

}  // namespace heatbal::drawing
