#pragma once
// An axis's range from its data and the mapping of data values onto the page.

#include <optional>

#include "heatbal/chart/chart.hpp"
#include "heatbal/chart/ticks.hpp"

namespace heatbal::chart {

// The lowest and highest value of some data on one axis; empty while none was seen.
class DataExtent {
 public:
  void include(double value);
  bool empty() const { return !low_; }
  double low() const { return *low_; }
  double high() const { return *high_; }

 private:
  std::optional<double> low_;
  std::optional<double> high_;
};

// The range an axis shows and its ticks: a bound the axis gives is kept, an open one goes to
// the round tick at or beyond the data. Ticks outside a kept range are dropped. An axis with
// no data and open bounds shows 0 to 1 (1 to 10 when logarithmic).
struct AxisRange {
  double low = 0;
  double high = 1;
  AxisScale scale = AxisScale::linear;
  Ticks ticks;
};
AxisRange resolve_axis_range(const Axis& axis, const DataExtent& extent);

// Maps the range onto the page from `page_low` (at the range's low end) to `page_high`.
class AxisMapping {
 public:
  AxisMapping(const AxisRange& range, double page_low, double page_high);
  double to_page(double value) const;

 private:
  AxisScale scale_;
  double low_;
  double span_;
  double page_low_;
  double page_span_;
};

}  // namespace heatbal::chart
