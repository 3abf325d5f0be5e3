/*
 * Checks the plane geometry for boxes, segments, polygons, ellipses and arrowheads, with boxes
 * written left, top, right, bottom and y growing downwards. The overlap tests share one rule:
 * interiors must meet, so a mere touch is a miss, while containment lets edges coincide. Most
 * tests walk a table of named cases, and the name is printed when a case fails.
 */
#include "heatbal/drawing/geometry.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace heatbal::drawing {
namespace {

TEST(BoxIntersection, SharedAreaOnly) {
  struct Case {
    const char* name;
    Box a;
    Box b;
    bool expected;
  };
  const Case cases[] = {
      {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, true},
      {"one inside the other", {0, 0, 10, 10}, {2, 2, 3, 3}, true},
      {"touching along an edge", {0, 0, 10, 10}, {10, 0, 20, 10}, false},
      {"touching at a corner", {0, 0, 10, 10}, {10, 10, 20, 20}, false},
      {"apart", {0, 0, 10, 10}, {11, 0, 20, 10}, false},
      {"overlapping in x only", {0, 0, 10, 10}, {5, 11, 8, 12}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(intersects(c.a, c.b), c.expected) << c.name;
    // Swapping the arguments catches a comparison that is right for only one order of the boxes.
    EXPECT_EQ(intersects(c.b, c.a), c.expected) << c.name << " (swapped)";
  }
}

TEST(BoxContainment, EdgesMayCoincide) {
  const Box outer{0, 0, 10, 10};
  EXPECT_TRUE(contains(outer, outer));
  EXPECT_TRUE(contains(outer, {2, 2, 10, 5}));
  EXPECT_FALSE(contains(outer, {2, 2, 10.5, 5}));
  EXPECT_FALSE(contains(outer, {-0.1, 2, 5, 5}));
}

TEST(BoxHelpers, UnitedInflatedAndBoundingBox) {
  EXPECT_EQ(united({0, 0, 1, 1}, {5, -2, 6, 0}), (Box{0, -2, 6, 1}));
  EXPECT_EQ(inflated({0, 0, 10, 4}, 2), (Box{-2, -2, 12, 6}));
  const std::vector<Point> points = {{3, 4}, {-1, 7}, {2, -5}};
  EXPECT_EQ(bounding_box(points), (Box{-1, -5, 3, 7}));
  // No points give the default box rather than a failure, so callers may pass an empty list.
  EXPECT_EQ(bounding_box(std::vector<Point>{}), Box{});
}

TEST(SegmentAgainstBox, PassesThroughTheInterior) {
  struct Case {
    const char* name;
    Point a;
    Point b;
    bool expected;
  };
  const Box box{0, 0, 10, 10};
  // The three diagonals differ only in their sum x + y. At 3 the line cuts the interior from (0,
  // 3) to (3, 0), at 0 it meets just the corner point, and at -2 it stays outside.
  const Case cases[] = {
      {"through the middle", {-5, 5}, {15, 5}, true},
      {"wholly inside", {2, 2}, {3, 8}, true},
      {"ending inside", {5, -5}, {5, 1}, true},
      {"along the top edge", {-5, 0}, {15, 0}, false},
      {"ending on the left edge", {-5, 5}, {0, 5}, false},
      {"passing by", {-5, 11}, {15, 11}, false},
      {"diagonal clipping a corner", {-5, 8}, {8, -5}, true},
      {"diagonal through the corner point only", {-5, 5}, {5, -5}, false},
      {"diagonal missing the corner", {-5, 3}, {3, -5}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(segment_meets_box(c.a, c.b, box), c.expected) << c.name;
    EXPECT_EQ(segment_meets_box(c.b, c.a, box), c.expected) << c.name << " (reversed)";
  }
}

TEST(PolygonAgainstBox, TheEmptyCornersOfATrapezoidAreFree) {
  // A turbine-like trapezoid: narrow at the left, wide at the right.
  const std::vector<Point> trapezoid = {{0, 40}, {100, 0}, {100, 100}, {0, 60}};
  struct Case {
    const char* name;
    Box box;
    bool expected;
  };
  // The upper sloped edge follows y = 40 - 0.4x. At x = 30 it is at 28, so a box ending at y = 20
  // stays above it; at x = 20 it is at 32, which lies within the box from 20 to 40.
  const Case cases[] = {
      {"above the narrow end, inside the bounding box", {2, 2, 30, 20}, false},
      {"inside", {40, 40, 60, 60}, true},
      {"crossing the sloped edge", {20, 20, 40, 40}, true},
      {"holding the whole polygon", {-10, -10, 110, 110}, true},
      {"beyond the wide end", {101, 40, 120, 60}, false},
      {"touching the wide end", {100, 40, 120, 60}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(box_meets_polygon(c.box, trapezoid), c.expected) << c.name;
}

TEST(EllipseAgainstBox, TheCornersOfTheBoundingBoxAreFree) {
  const Point center{50, 50};
  EXPECT_TRUE(box_meets_ellipse({45, 45, 55, 55}, center, 20, 10));
  EXPECT_TRUE(box_meets_ellipse({65, 45, 80, 55}, center, 20, 10));
  // The nearest corner, (66, 56), lies exactly on the outline: (16/20)² + (6/10)² = 0.64 + 0.36 =
  // 1. It therefore counts as a touch.
  EXPECT_FALSE(box_meets_ellipse({66, 56, 72, 62}, center, 20, 10));  // in the corner
  EXPECT_FALSE(box_meets_ellipse({70, 45, 80, 55}, center, 20, 10));  // touching its end
  EXPECT_TRUE(box_meets_ellipse({0, 0, 100, 100}, center, 20, 10));   // around it
}

TEST(Arrowhead, PointsAlongTheLastSegment) {
  const ArrowheadTriangle right = arrowhead_triangle({0, 0}, {10, 0}, 4, 2);
  EXPECT_EQ(right.tip, (Point{10, 0}));
  EXPECT_DOUBLE_EQ(right.base_left.x, 6);
  EXPECT_DOUBLE_EQ(right.base_right.x, 6);
  // The absolute difference leaves open which base corner has the smaller y.
  EXPECT_DOUBLE_EQ(std::abs(right.base_left.y - right.base_right.y), 2);

  // The head is 9 long and 6 wide, so it reaches back from y = 20 to 11 and spreads 3 to each side
  // of x = 5.
  const Box down = arrowhead_box({5, 0}, {5, 20}, 9, 6);
  EXPECT_DOUBLE_EQ(down.left, 2);
  EXPECT_DOUBLE_EQ(down.right, 8);
  EXPECT_DOUBLE_EQ(down.top, 11);
  EXPECT_DOUBLE_EQ(down.bottom, 20);
}

TEST(Arrowhead, DegenerateDirectionStillGivesAHead) {
  // Equal points give no direction to normalize; the head then lies along x, with its length as
  // the box's width.
  const Box box = arrowhead_box({3, 3}, {3, 3}, 9, 6);
  EXPECT_DOUBLE_EQ(box.width(), 9);
  EXPECT_DOUBLE_EQ(box.height(), 6);
}

}  // namespace
}  // namespace heatbal::drawing
