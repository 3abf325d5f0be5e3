#pragma once
// The arrangement of the cycle on the page: where each piece of equipment stands, the route of
// every pipe, and where on its pipe each state's label goes. Pure geometry; no text.
//
// Boiler (with the reheater) on the left, the turbine's two lines across the top driving the
// generator, the condenser at the right, and the feedwater train along the bottom from heater 4
// back to heater 1. Heaters keep their places whether or not they exist, so that the drawings
// of different plants look alike; an absent heater leaves its place empty.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "diagram/diagram_input.hpp"
#include "heatbal/drawing/geometry.hpp"

namespace heatbal::diagram {

enum class Medium { steam, water, drain };

struct Pipe {
  std::string key;
  Medium medium = Medium::steam;
  std::vector<drawing::Point> route;
  bool arrow = true;    // arrowhead where it ends
  bool dashed = false;  // leak-off steam
  bool casing = false;  // laid over a white band where it crosses another pipe
};

// Where a state's label goes: on one segment of a pipe (from route[segment] to
// route[segment + 1]), within the part of it between the fractions `from` and `to`.
struct LabelSite {
  std::string tag;     // the state number, HRH, CRH or XO; or the name of an untagged flow
  bool tagged = true;  // false: only the values beside the line, no tag on it
  // The text of the tag when it is not `tag` itself (an untagged flow given a short tag for
  // the state table, "L1" for the leak-off to heater 1).
  std::string shown_tag;
  std::size_t pipe = 0;
  std::size_t segment = 0;
  double from = 0;
  double to = 1;
  double preferred = 0.5;
  // Blocks go right of a vertical segment and above a horizontal one unless this is set.
  bool other_side_first = false;
};

// A turbine casing drawn as a trapezoid widening from inlet to outlet about the shaft.
struct TurbineCasing {
  double inlet_x = 0;
  double outlet_x = 0;
  double shaft_y = 0;
  double inlet_half_height = 0;
  double outlet_half_height = 0;

  double half_height_at(double x) const;
  double top_at(double x) const { return shaft_y - half_height_at(x); }
  double bottom_at(double x) const { return shaft_y + half_height_at(x); }
};

// The part of a casing over which a section's power is written: the section ends at point
// `point` (21..25).
struct SectionSpan {
  int point = 0;
  int line = 0;  // 0 first line, 1 second line
  double from_x = 0;
  double to_x = 0;
};

struct CyclePlan {
  drawing::Box page;
  drawing::Box boiler;
  std::optional<drawing::Box> reheater;       // inside the boiler
  drawing::Point valve;                       // the pressure drop to the turbine inlet
  std::array<TurbineCasing, 2> turbine;       // first and second line
  std::vector<double> section_boundaries[2];  // x of the extraction points inside each casing
  std::vector<SectionSpan> sections;
  drawing::Point generator_center;
  double generator_radius = 0;
  // Index 1..4; heater 3 is the open heater's storage tank.
  std::array<std::optional<drawing::Box>, HEATERS + 1> heater{};
  std::optional<drawing::Box> deaerator_column;  // on top of the open heater's tank
  drawing::Box condenser;
  std::optional<drawing::Box> flash_tank;  // with the open heater only
  std::vector<Pipe> pipes;
  std::vector<LabelSite> sites;
  std::vector<drawing::Point> junctions;  // where one pipe branches from another
  // The end of the leak-off line that leaves the cycle: all of it when no heater takes
  // leak-off steam, else the leak-off of absent heaters.
  std::optional<drawing::Point> leakoff_outlet;
  // Where the drains of heaters 1 and 2 join the feedwater when there is no open heater.
  std::optional<drawing::Point> drains_join_feedwater;
  // The band along the bottom of the page kept for the legend and the title block.
  drawing::Box footer;
};

// `compact`: spaced for a small sheet, where the labels' text is grown.
CyclePlan plan_cycle(const DiagramInput& input, bool compact = false);

}  // namespace heatbal::diagram
