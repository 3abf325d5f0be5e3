#pragma once
// The outline of a marker on the page.

#include "heatbal/chart/chart.hpp"
#include "heatbal/drawing/scene.hpp"

namespace heatbal::chart {

// The marker's shape centred on `center`, outlined and filled as its style says.
drawing::Shape marker_shape(const MarkerStyle& style, drawing::Point center);

// The box a marker covers, its outline included.
drawing::Box marker_box(const MarkerStyle& style, drawing::Point center);

}  // namespace heatbal::chart
