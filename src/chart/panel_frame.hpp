#pragma once
// One panel on the page: its plot area and the mappings of its axes onto it.

#include "chart/axis_mapping.hpp"
#include "heatbal/chart/chart.hpp"
#include "heatbal/drawing/geometry.hpp"

namespace heatbal::chart {

struct PanelFrame {
  PanelFrame(const drawing::Box& plot_area, const AxisRange& x_axis_range,
             const AxisRange& y_axis_range)
      : plot(plot_area),
        x_range(x_axis_range),
        y_range(y_axis_range),
        x(x_axis_range, plot_area.left, plot_area.right),
        y(y_axis_range, plot_area.bottom, plot_area.top) {}

  drawing::Point to_page(DataPoint point) const { return {x.to_page(point.x), y.to_page(point.y)}; }

  drawing::Box plot;
  AxisRange x_range;
  AxisRange y_range;
  AxisMapping x;
  AxisMapping y;
};

}  // namespace heatbal::chart
