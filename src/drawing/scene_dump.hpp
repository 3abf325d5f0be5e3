#pragma once
// A scene as text, one line per item with coordinates rounded to 0.1 pt, for comparing the
// layout of a scene with a committed one without comparing pixels.

#include <string>

#include "heatbal/drawing/scene.hpp"

namespace heatbal::drawing {

// The page line, then one line per shape and one per label in drawing order, e.g.
//   page 1400.0 990.0
//   shape equipment boiler rect 50.0 50.0 210.0 700.0 radius 6.0 stroke #333333 1.6 fill #f2f2f2
//   shape pipe.steam 17 polyline 210.0,230.0 330.0,230.0 arrows end stroke #c0392b 1.6
//   label state.tag 17 box 240.1 222.3 259.9 237.7 "17"
// An empty layer or key shows as "-".
std::string dump_scene(const Scene& scene);

}  // namespace heatbal::drawing
