#pragma once
// Plane geometry of a scene: points and axis-aligned boxes in points (1/72 inch), with y
// growing downwards as on a page.

#include <span>

namespace heatbal::drawing {

struct Point {
  double x = 0;
  double y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

// An axis-aligned box; left <= right and top <= bottom for a box that holds anything.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  double width() const { return right - left; }
  double height() const { return bottom - top; }
  Point center() const { return {(left + right) / 2, (top + bottom) / 2}; }

  friend bool operator==(const Box&, const Box&) = default;
};

// True when the two boxes share interior area; boxes that only touch along an edge do not.
bool intersects(const Box& a, const Box& b);

// True when `inner` lies within `outer` (edges may coincide).
bool contains(const Box& outer, const Box& inner);

// The smallest box holding both.
Box united(const Box& a, const Box& b);

// The box grown by `margin` on every side (shrunk for a negative margin).
Box inflated(const Box& box, double margin);

// The smallest box holding every point; a zero box at the origin when there are none.
Box bounding_box(std::span<const Point> points);

// True when the segment from `a` to `b` passes through the interior of `box`.
bool segment_meets_box(Point a, Point b, const Box& box);

// True when the closed polygon through `corners` and the box share interior area.
bool box_meets_polygon(const Box& box, std::span<const Point> corners);

// True when the ellipse (its inside) and the box share interior area.
bool box_meets_ellipse(const Box& box, Point center, double radius_x, double radius_y);

// The three corners of an arrowhead whose tip is at `tip`, pointing in the direction from
// `from` to `tip`: tip, then the two corners of its base.
struct ArrowheadTriangle {
  Point tip;
  Point base_left;
  Point base_right;
};
ArrowheadTriangle arrowhead_triangle(Point from, Point tip, double length, double width);

// The box of an arrowhead (see arrowhead_triangle).
Box arrowhead_box(Point from, Point tip, double length, double width);

}  // namespace heatbal::drawing
