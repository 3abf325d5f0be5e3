#include "chart/marker_geometry.hpp"

#include <cmath>
#include <vector>

namespace heatbal::chart {

namespace {

using drawing::Point;

constexpr double OUTLINE_WIDTH = 1.1;
// A diamond's and a triangle's corners reach this much further than a circle of the same size,
// so that the shapes look alike in weight.
constexpr double DIAMOND_REACH = 1.25;
constexpr double TRIANGLE_REACH = 1.2;
// A cross's arms are this fraction of its size wide.
constexpr double CROSS_ARM = 0.3;

std::vector<Point> cross_outline(Point center, double half) {
  const double w = half * CROSS_ARM;
  // A plus sign's outline, then turned by 45 degrees.
  const Point plus[] = {{-w, -half}, {w, -half}, {w, -w}, {half, -w}, {half, w},   {w, w},
                        {w, half},   {-w, half}, {-w, w}, {-half, w}, {-half, -w}, {-w, -w}};
  const double c = std::cos(M_PI / 4);
  std::vector<Point> points;
  for (const Point& p : plus) {
    points.push_back({center.x + (p.x - p.y) * c, center.y + (p.x + p.y) * c});
  }
  return points;
}

}  // namespace

drawing::Shape marker_shape(const MarkerStyle& style, Point center) {
  const double half = style.size / 2;
  drawing::Shape shape;
  shape.stroke = drawing::Stroke{style.outline, OUTLINE_WIDTH, {}};
  shape.fill = style.fill;
  switch (style.shape) {
    case MarkerShape::circle:
      shape.geometry = drawing::Ellipse{center, half, half};
      break;
    case MarkerShape::square:
      shape.geometry = drawing::Rectangle{
          {center.x - half, center.y - half, center.x + half, center.y + half}, 0};
      break;
    case MarkerShape::diamond: {
      const double r = half * DIAMOND_REACH;
      shape.geometry = drawing::Polygon{{{center.x, center.y - r},
                                         {center.x + r, center.y},
                                         {center.x, center.y + r},
                                         {center.x - r, center.y}}};
      break;
    }
    case MarkerShape::triangle: {
      const double r = half * TRIANGLE_REACH;
      shape.geometry = drawing::Polygon{{{center.x, center.y - r},
                                         {center.x + r * 0.866, center.y + r * 0.5},
                                         {center.x - r * 0.866, center.y + r * 0.5}}};
      break;
    }
    case MarkerShape::cross:
      // Filled in the outline's colour: a cross has no inside to leave hollow.
      shape.geometry = drawing::Polygon{cross_outline(center, half * DIAMOND_REACH)};
      shape.fill = style.outline;
      shape.stroke.reset();
      break;
  }
  return shape;
}

drawing::Box marker_box(const MarkerStyle& style, Point center) {
  double reach = style.size / 2;
  if (style.shape == MarkerShape::diamond || style.shape == MarkerShape::cross) {
    reach *= DIAMOND_REACH;
  } else if (style.shape == MarkerShape::triangle) {
    reach *= TRIANGLE_REACH;
  }
  reach += OUTLINE_WIDTH / 2;
  return {center.x - reach, center.y - reach, center.x + reach, center.y + reach};
}

}  // namespace heatbal::chart
