#pragma once
// Geometry both renderers draw the same way.

#include <cmath>

#include "heatbal/drawing/geometry.hpp"

namespace heatbal::render {

// The end of a line pulled back into its arrowhead, so that the stroke does not blunt the tip.
inline drawing::Point shortened_end(drawing::Point from, drawing::Point tip, double arrow_length) {
  const double dx = tip.x - from.x;
  const double dy = tip.y - from.y;
  const double distance = std::hypot(dx, dy);
  if (distance <= arrow_length) return from;
  const double keep = (distance - arrow_length * 0.8) / distance;
  return {from.x + dx * keep, from.y + dy * keep};
}

}  // namespace heatbal::render
