#pragma once
// A panel's data on the page: curves clipped to the plot area, rules, and markers, with what
// the labels that come after them must know.

#include <string>
#include <vector>

#include "chart/panel_frame.hpp"
#include "heatbal/drawing/scene.hpp"

namespace heatbal::chart {

// A curve's visible parts on the page.
struct CurveInk {
  const Curve* curve;
  std::vector<std::vector<drawing::Point>> runs;
};

// Markers that lie on top of each other and share one label.
struct MarkerCluster {
  drawing::Box box;  // covering every member
  std::string text;  // each member's distinct label once, in marker order; empty: no label
  drawing::Color color;
  std::string key;  // the first member's key
};

struct PanelInk {
  std::vector<CurveInk> curves;
  std::vector<drawing::Box> marker_boxes;
  std::vector<MarkerCluster> clusters;
};

// Draws the curves, the rules and then the markers whose centres lie in the plot area.
PanelInk draw_panel_data(drawing::Scene& scene, const PanelFrame& frame, const Panel& panel);

}  // namespace heatbal::chart
