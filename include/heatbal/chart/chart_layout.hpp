#pragma once
// The layout of a chart as a scene for the shared renderer: axes with round ticks and grid
// lines, curves clipped to the plot area, markers, labels placed where they meet no other
// label, marker or the legend, a legend where the data leaves room, the title and the notes.

#include <string_view>

#include "heatbal/chart/chart.hpp"

namespace heatbal::drawing {
class TextMeasurer;
enum class PaperSize;
}  // namespace heatbal::drawing

namespace heatbal::chart {

// The layers of the scene's own items; curves and markers keep the layer and key the chart
// gives them. The plot area of panel N (0 for the top one) is a rectangle with key "N".
namespace layer {
inline constexpr std::string_view PLOT_AREA = "chart.plot-area";
inline constexpr std::string_view GRID = "chart.grid";
inline constexpr std::string_view AXIS = "chart.axis";
inline constexpr std::string_view TICK_LABEL = "chart.tick-label";
inline constexpr std::string_view AXIS_TITLE = "chart.axis-title";
inline constexpr std::string_view TITLE = "chart.title";
inline constexpr std::string_view NOTE = "chart.note";
inline constexpr std::string_view LEGEND = "chart.legend";
inline constexpr std::string_view RULE = "chart.rule";
inline constexpr std::string_view RULE_LABEL = "chart.rule-label";
// A marker's label (key: the first marker's key) and the line that leads to a label set off
// from its marker.
inline constexpr std::string_view MARKER_LABEL = "chart.marker-label";
inline constexpr std::string_view LEADER = "chart.leader";
// A curve's label; key: the curve's key.
inline constexpr std::string_view CURVE_LABEL = "chart.curve-label";
}  // namespace layer

// The chart on its page. Text is measured with `measurer`, which must measure as the renderer
// draws. Throws std::invalid_argument for a chart without panels or with a logarithmic axis
// whose data reach 0 or below.
drawing::Scene layout_chart(const Chart& chart, const drawing::TextMeasurer& measurer);

// The chart laid out at the size of the sheet's drawing area and put on the sheet, so that its
// text prints at the chart's own sizes (none under 7 pt).
drawing::Scene layout_chart(const Chart& chart, const drawing::TextMeasurer& measurer,
                            drawing::PaperSize paper);

}  // namespace heatbal::chart
