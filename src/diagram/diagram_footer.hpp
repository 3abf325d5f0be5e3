#pragma once
// The band along the bottom of the diagram: the legend (what a state's label block holds, and
// the kinds of line) and the title block (plant, results, property model, units).

#include "diagram/cycle_plan.hpp"
#include "diagram/diagram_canvas.hpp"
#include "diagram/diagram_input.hpp"

namespace heatbal::diagram {

void draw_legend(DiagramCanvas& canvas, const CyclePlan& plan);

void draw_title_block(DiagramCanvas& canvas, const CyclePlan& plan, const DiagramInput& input);

}  // namespace heatbal::diagram
