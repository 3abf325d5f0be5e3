#pragma once
// A panel's axes: the plot area's background and frame, grid lines and ticks at the round
// values, the tick labels and the axis titles.

#include "chart/panel_frame.hpp"
#include "drawing/text_measurer.hpp"
#include "heatbal/drawing/scene.hpp"

namespace heatbal::chart {

// The widest label of the ticks of a vertical axis.
double widest_tick_label(const AxisRange& range, const drawing::TextMeasurer& measurer);

// The height the horizontal axis's tick labels and title take below the plot area.
double horizontal_axis_depth(const Axis& axis, const drawing::TextMeasurer& measurer);

// The height the vertical axis's title takes above the plot area.
double vertical_title_height(const drawing::TextMeasurer& measurer);

// The plot area's background (the panel's PLOT_AREA rectangle) and its grid lines, drawn
// before the data.
void draw_plot_background(drawing::Scene& scene, const PanelFrame& frame, const Panel& panel,
                          int panel_number);

// The frame, the ticks and their labels, and the axis titles, drawn over the data. The
// vertical axis's title stands above the plot area from `title_left`; the horizontal axis's
// labels and title only when `label_x_axis`.
void draw_axes(drawing::Scene& scene, const PanelFrame& frame, const Panel& panel,
               bool label_x_axis, double title_left, const drawing::TextMeasurer& measurer);

}  // namespace heatbal::chart
