#pragma once
// The equipment symbols of the heat balance diagram and the pipes between them.

#include "diagram/cycle_plan.hpp"
#include "diagram/diagram_canvas.hpp"
#include "diagram/diagram_input.hpp"

namespace heatbal::diagram {

// Every pipe with its arrowhead (and the white band under pipes that cross others), and the
// dots where one branches from another. The pipes and arrowheads are entered in the free space.
void draw_pipes(DiagramCanvas& canvas, const CyclePlan& plan);

// Boiler, turbine casings, generator, heaters, condenser, flash tank and valve, with their
// names written inside; the equipment is entered in the free space.
void draw_equipment(DiagramCanvas& canvas, const CyclePlan& plan, const DiagramInput& input);

// The power of each turbine section, written in the casing over the section (above it when it
// does not fit), and the generator output beside the generator.
void write_turbine_powers(DiagramCanvas& canvas, const CyclePlan& plan, const DiagramInput& input);

// Where the model routes flows as no plant does: the leak-off that leaves the cycle and the
// drains that join the feedwater without a pump. Written before the state labels, as they
// explain lines the labels may not hide.
void write_flow_notes(DiagramCanvas& canvas, const CyclePlan& plan);

// The names of the turbine lines above their casings and of the flash tank beside it, where
// they meet nothing; to be written after the state labels, which take precedence.
void write_captions(DiagramCanvas& canvas, const CyclePlan& plan);

}  // namespace heatbal::diagram
