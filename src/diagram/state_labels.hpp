#pragma once
// The label of a state on its pipe: a tag with the state number on the line, and beside it a
// block with one line per value the state has (m flow, p pressure, T temperature, h enthalpy,
// x quality), each rounded for display.

#include <string>
#include <string_view>
#include <vector>

#include "diagram/cycle_plan.hpp"
#include "diagram/diagram_canvas.hpp"
#include "diagram/diagram_input.hpp"
#include "diagram/display_values.hpp"

namespace heatbal::diagram {

struct StateValueLine {
  Quantity quantity;
  double value;  // US customary
};

// The values a state's block shows, in block order; `tag` is a state number or HRH.
std::vector<StateValueLine> state_value_lines(const DiagramInput& input, std::string_view tag);

// The colour of a medium's lines.
drawing::Color medium_color(Medium medium);

// Places the state's tag and block on the site's segment of its pipe where they meet nothing,
// trying the site's part of the segment first, then the other side of the line, then the
// pipe's other segments, and last of all beyond the page (which then grows). Returns false
// when no place was free and the label was put at its preferred place regardless. Without
// lines only the tag is placed (its values stand in a table).
bool place_state_label(DiagramCanvas& canvas, const CyclePlan& plan, const LabelSite& site,
                       const std::vector<StateValueLine>& lines);

}  // namespace heatbal::diagram
