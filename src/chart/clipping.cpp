/*
 * Cuts an open line into the runs that lie inside a box. Each pair of neighbouring points is
 * clipped on its own, and the pieces are chained into one run while each starts exactly where the
 * last one ended. A miss, a cut or a non-finite point closes the current run.
 */
#include "chart/clipping.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace heatbal::chart {

namespace {

using drawing::Box;
using drawing::Point;

struct Segment {
  Point from;
  Point to;
};

// Liang-Barsky: the part of the segment inside the closed box, if any.
std::optional<Segment> clip_segment(Point a, Point b, const Box& box) {
  double enter = 0;
  double leave = 1;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  // Left, right, top, bottom: a point at t is within a side while t * direction <= room. With x
  // from -10 to 10 and the left side at 0, that is -20 and -10, so the segment enters at t = 0.5.
  const std::array<double, 4> direction = {-dx, dx, -dy, dy};
  const std::array<double, 4> room = {a.x - box.left, box.right - a.x, a.y - box.top,
                                      box.bottom - a.y};
  for (std::size_t i = 0; i < 4; ++i) {
    // Parallel to this side: the segment is wholly within it or wholly beyond it, and dividing
    // would fail.
    if (direction[i] == 0) {
      if (room[i] < 0) return std::nullopt;
      continue;
    }
    const double t = room[i] / direction[i];
    if (direction[i] < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  if (enter > leave) return std::nullopt;
  const auto at = [&](double t) { return Point{a.x + t * dx, a.y + t * dy}; };
  // Uncut ends are returned as given, not recomputed, because clip_polyline joins pieces by exact
  // equality and rounding would split the run.
  return Segment{enter == 0 ? a : at(enter), leave == 1 ? b : at(leave)};
}

bool finite(Point point) {
  return std::isfinite(point.x) && std::isfinite(point.y);
}

}  // namespace

bool inside(const Box& box, Point point) {
  return point.x >= box.left && point.x <= box.right && point.y >= box.top && point.y <= box.bottom;
}

std::vector<std::vector<Point>> clip_polyline(std::span<const Point> points, const Box& box) {
  std::vector<std::vector<Point>> runs;
  std::vector<Point> run;
  const auto finish_run = [&] {
    // A run of one point is no line and is dropped; the clear also empties the moved-from vector
    // for reuse.
    if (run.size() >= 2) runs.push_back(std::move(run));
    run.clear();
  };
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1];
    const Point b = points[i];
    if (!finite(a) || !finite(b)) {
      finish_run();
      continue;
    }
    const std::optional<Segment> part = clip_segment(a, b, box);
    if (!part) {
      finish_run();
      continue;
    }
    if (run.empty() || !(run.back() == part->from)) {
      finish_run();
      run.push_back(part->from);
    }
    run.push_back(part->to);
    if (!(part->to == b)) finish_run();
  }
  finish_run();
  return runs;
}

}  // namespace heatbal::chart
