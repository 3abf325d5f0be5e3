#pragma once
// A panel's labels inside its plot area: the legend where the data leaves most room, the rules'
// labels, then each marker cluster's label beside it (with a leader line when it had to move
// away), then each curve's label on its curve. None covers a marker, the legend or another
// label; each crosses as few weighted curves as it can.

#include "chart/panel_data.hpp"
#include "chart/panel_frame.hpp"
#include "drawing/text_measurer.hpp"
#include "heatbal/drawing/scene.hpp"

namespace heatbal::chart {

// Whether the legend found a corner clear of the markers and crossing no curve, and its
// height.
struct PanelLabels {
  bool legend_clear = true;
  double legend_height = 0;
};

PanelLabels place_panel_labels(drawing::Scene& scene, const PanelFrame& frame, const Panel& panel,
                               const PanelInk& ink, const drawing::TextMeasurer& measurer);

}  // namespace heatbal::chart
