#pragma once
// The equipment symbols of the heat balance diagram and the pipes between them.

#include <string>
#include <vector>

#include "diagram/cycle_plan.hpp"
#include "diagram/diagram_canvas.hpp"
#include "diagram/diagram_input.hpp"

namespace heatbal::diagram {

// Every pipe with its arrowhead (and the white band under pipes that cross others), and the
// dots where one branches from another. The pipes and arrowheads are entered in the free space.
void draw_pipes(DiagramCanvas& canvas, const CyclePlan& plan);

// A name at `inside` where it fits within its body there; text grown past the body stands in
// the first free place beside it instead (right of it, left, above, below, then at its
// corners), above the footer's top; right of the drawing the page grows to take it.
void add_name_in_or_by(DiagramCanvas& canvas, const std::string& text, drawing::Point inside,
                       const drawing::Box& body, const std::string& key, const drawing::Font& font,
                       double footer_top);

// Whether each heater's name and its TTD and DCA (or "open") fit its shell at the canvas's text
// sizes.
bool heater_text_fits(const DiagramCanvas& canvas, const CyclePlan& plan,
                      const DiagramInput& input);

// Boiler, turbine casings, generator, heaters, condenser, flash tank and valve, with their
// names written inside; the equipment is entered in the free space. With the heaters' values
// in a table, a shell carries its name where it fits and its number otherwise.
void draw_equipment(DiagramCanvas& canvas, const CyclePlan& plan, const DiagramInput& input,
                    bool heater_values_in_table = false);

// The turbine's section powers placed: each in the casing over its section, or in the nearest
// free place above or below it; one with no free place there either stands where it overlaps
// least, or, where it `may_leave_out`, is left to a table.
struct TurbinePowers {
  std::vector<drawing::Label> labels;
  std::vector<int> without_room;  // their state numbers
};
TurbinePowers place_turbine_powers(DiagramCanvas& canvas, const CyclePlan& plan,
                                   const DiagramInput& input, bool may_leave_out);

// Writes the powers placed, and the generator output beside the generator.
void write_turbine_powers(DiagramCanvas& canvas, const CyclePlan& plan, const DiagramInput& input,
                          TurbinePowers powers);

// Where the model routes flows as no plant does: the leak-off that leaves the cycle and the
// drains that join the feedwater without a pump. Written before the state labels, as they
// explain lines the labels may not hide.
void write_flow_notes(DiagramCanvas& canvas, const CyclePlan& plan);

// The names of the turbine lines above their casings and of the flash tank beside it, where
// they meet nothing; to be written after the state labels, which take precedence.
void write_captions(DiagramCanvas& canvas, const CyclePlan& plan);

}  // namespace heatbal::diagram
