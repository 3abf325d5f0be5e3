/*
 * Plane geometry on boxes, segments, polygons and ellipses, with y growing downward: a box's top
 * is its smaller y. The meeting tests ask for shared interior, so items that merely touch do not
 * meet, while containment admits shared edges. The polygon test builds on the others: bounding
 * boxes first, then each edge clipped against the box, then one point tested for lying inside.
 * Arrowheads are worked out as triangles and boxed through the same bounding box.
 */
#include "heatbal/drawing/geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace heatbal::drawing {

bool intersects(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool contains(const Box& outer, const Box& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

Box united(const Box& a, const Box& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

Box inflated(const Box& box, double margin) {
  return {box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

Box bounding_box(std::span<const Point> points) {
  if (points.empty()) return {};
  Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& point : points) box = united(box, {point.x, point.y, point.x, point.y});
  return box;
}

bool segment_meets_box(Point a, Point b, const Box& box) {
  // Liang-Barsky clipping of the segment against the open box.
  double enter = 0;
  double leave = 1;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const std::array<double, 4> direction = {-dx, dx, -dy, dy};
  const std::array<double, 4> room = {a.x - box.left, box.right - a.x, a.y - box.top,
                                      box.bottom - a.y};
  // One pass per box edge: left, right, top, bottom. For (0,5) to (10,5) against a box spanning x
  // 2 to 4 and y 0 to 10, left gives enter 0.2, right gives leave 0.4, and the two flat directions
  // pass with room 5 each.
  for (std::size_t i = 0; i < 4; ++i) {
    if (direction[i] == 0) {
      if (room[i] <= 0) return false;  // parallel to this edge and outside or on it
      continue;
    }
    const double t = room[i] / direction[i];
    if (direction[i] < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  // Strict, so a segment that only grazes a corner, where enter equals leave, does not count.
  return enter < leave;
}

namespace {

// Even-odd test of a point strictly inside a polygon.
bool inside_polygon(Point point, std::span<const Point> corners) {
  bool inside = false;
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Point& a = corners[i];
    const Point& b = corners[j];
    // The ends must lie on different sides of the point's height, which also keeps a horizontal
    // edge, with b.y - a.y of 0, from reaching the division.
    if ((a.y > point.y) != (b.y > point.y) &&
        point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

}  // namespace

bool box_meets_polygon(const Box& box, std::span<const Point> corners) {
  if (corners.size() < 3 || !intersects(box, bounding_box(corners))) return false;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    if (segment_meets_box(corners[i], corners[(i + 1) % corners.size()], box)) return true;
  }
  // No edge passes through the box: it lies wholly inside or wholly outside the polygon.
  return inside_polygon(box.center(), corners);
}

bool box_meets_ellipse(const Box& box, Point center, double radius_x, double radius_y) {
  if (radius_x <= 0 || radius_y <= 0) return false;
  // The point of the box nearest the centre, in the ellipse's unit coordinates.
  const double nearest_x = std::clamp(center.x, box.left, box.right);
  const double nearest_y = std::clamp(center.y, box.top, box.bottom);
  // Both axes are scaled separately, so the clamped point stays the nearest one: radii 10 and 5
  // with offsets 6 and 3 give 0.36 + 0.36 = 0.72, a meeting.
  const double u = (nearest_x - center.x) / radius_x;
  const double v = (nearest_y - center.y) / radius_y;
  return box.width() > 0 && box.height() > 0 && u * u + v * v < 1;
}

ArrowheadTriangle arrowhead_triangle(Point from, Point tip, double length, double width) {
  const double dx = tip.x - from.x;
  const double dy = tip.y - from.y;
  const double distance = std::hypot(dx, dy);
  // A degenerate direction points the head to the right.
  const double ux = distance > 0 ? dx / distance : 1;
  const double uy = distance > 0 ? dy / distance : 0;
  // From (0,0) to a tip at (10,0) with length 4 and width 2, the base centre is (6,0) and its
  // corners are (6,-1) and (6,1).
  const Point base{tip.x - ux * length, tip.y - uy * length};
  const double half = width / 2;
  return {tip, {base.x + uy * half, base.y - ux * half}, {base.x - uy * half, base.y + ux * half}};
}

Box arrowhead_box(Point from, Point tip, double length, double width) {
  const ArrowheadTriangle head = arrowhead_triangle(from, tip, length, width);
  const std::array<Point, 3> corners = {head.tip, head.base_left, head.base_right};
  return bounding_box(corners);
}

}  // namespace heatbal::drawing
