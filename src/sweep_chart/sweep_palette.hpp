#pragma once
// The colours of a sweep chart's curves.

#include <cstddef>

#include "heatbal/drawing/scene.hpp"

namespace heatbal::chart {

// Curve `curve` of `count`: one curve is blue; up to eight take distinct colours; more run
// through a ramp from dark blue to orange in the order of their values.
drawing::Color curve_color(std::size_t curve, std::size_t count);

}  // namespace heatbal::chart
