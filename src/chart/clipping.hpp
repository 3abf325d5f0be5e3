#pragma once
// Clipping lines to the plot area.

#include <span>
#include <vector>

#include "heatbal/drawing/geometry.hpp"

namespace heatbal::chart {

// The parts of the open line through `points` that lie inside `box` (edges included), each a
// line of at least two points, in the line's order. A point that is not a finite number breaks
// the line there.
std::vector<std::vector<drawing::Point>> clip_polyline(std::span<const drawing::Point> points,
                                                       const drawing::Box& box);

// True when the point lies inside the box or on its edge.
bool inside(const drawing::Box& box, drawing::Point point);

}  // namespace heatbal::chart
