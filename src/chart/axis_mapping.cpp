/*
 * Finds the range and ticks an axis shows and places values on the page. A DataExtent gathers the
 * data, resolve_axis_range() combines it with the axis's own bounds, and an AxisMapping built from
 * the result interpolates, on base-10 logarithms when the scale is logarithmic.
 */
#include "chart/axis_mapping.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace heatbal::chart {

namespace {

double axis_value(AxisScale scale, double value) {
  return scale == AxisScale::logarithmic ? std::log10(value) : value;
}

}  // namespace

void DataExtent::include(double value) {
  // NaN and infinities are skipped, so they neither set nor stretch the extent.
  if (!std::isfinite(value)) return;
  low_ = low_ ? std::min(*low_, value) : value;
  high_ = high_ ? std::max(*high_, value) : value;
}

AxisRange resolve_axis_range(const Axis& axis, const DataExtent& extent) {
  const bool logarithmic = axis.scale == AxisScale::logarithmic;
  double low = logarithmic ? 1 : 0;
  double high = logarithmic ? 10 : 1;
  if (!extent.empty()) {
    low = extent.low();
    high = extent.high();
    if (axis.padding > 0 && (!logarithmic || low > 0)) {
      const double a = axis_value(axis.scale, low);
      const double b = axis_value(axis.scale, high);
      // Padding is a share of the extent, measured in decades on a logarithmic axis: 10 to 1000
      // with 0.05 gives 0.1 decade, so about 7.9 to 1259.
      const double room = (b - a) * axis.padding;
      low = logarithmic ? std::pow(10.0, a - room) : a - room;
      high = logarithmic ? std::pow(10.0, b + room) : b + room;
    }
  }
  if (axis.min) low = *axis.min;
  if (axis.max) high = *axis.max;
  // A single given bound beyond the data pulls the open end onto it: min 50 over data 10 to 20
  // makes both 50. The swap below thus acts only on two given bounds in reverse order.
  if (axis.min && !axis.max && high < low) high = low;
  if (axis.max && !axis.min && low > high) low = high;
  if (logarithmic && (low <= 0 || high <= 0)) {
    throw std::invalid_argument("a logarithmic axis shows values above 0 only: '" + axis.title +
                                "'");
  }
  if (low > high) std::swap(low, high);

  AxisRange range;
  range.scale = axis.scale;
  range.ticks = logarithmic ? logarithmic_ticks(low, high, axis.tick_target)
                            : linear_ticks(low, high, axis.tick_target);
  range.low = axis.min ? low : range.ticks.values.front();
  range.high = axis.max ? high : range.ticks.values.back();
  if (range.low == range.high) {
    // A single value given as both bounds: show the ticks around it.
    range.low = range.ticks.values.front();
    range.high = range.ticks.values.back();
  }
  // The small tolerance keeps a tick that misses a bound only by floating-point rounding.
  const double tolerance = (range.high - range.low) * 1e-9;
  std::erase_if(range.ticks.values, [&](double value) {
    return value < range.low - tolerance || value > range.high + tolerance;
  });
  return range;
}

AxisMapping::AxisMapping(const AxisRange& range, double page_low, double page_high)
    : scale_(range.scale),
      low_(axis_value(range.scale, range.low)),
      span_(axis_value(range.scale, range.high) - axis_value(range.scale, range.low)),
      page_low_(page_low),
      page_span_(page_high - page_low) {}

double AxisMapping::to_page(double value) const {
  // Zero and negative values have no logarithm, so they get a finite position one whole page span
  // before the low end.
  if (scale_ == AxisScale::logarithmic && value <= 0) {
    return page_low_ - page_span_;  // far beyond the low end: clipped away
  }
  return page_low_ + (axis_value(scale_, value) - low_) / span_ * page_span_;
}

}  // namespace heatbal::chart
