#pragma once
// The heat balance diagram of the cycle as a scene: the equipment, the pipes with their flow
// directions, every state's number and values on its line, the turbine's section powers, a
// legend and a title block with the plant's results, the property model and the units.

#include "diagram/diagram_input.hpp"
#include "diagram/diagram_options.hpp"
#include "drawing/paper.hpp"
#include "drawing/text_measurer.hpp"
#include "heatbal/drawing/scene.hpp"

namespace heatbal::diagram {

// A landscape page (1400 x 1070 pt, grown if a label needs more room) on which no label meets
// another label, an arrowhead or a piece of equipment. Text is measured with `measurer`, which
// must measure as the renderer draws.
drawing::Scene layout_heat_balance_diagram(const DiagramInput& input, const DiagramOptions& options,
                                           const drawing::TextMeasurer& measurer);

}  // namespace heatbal::diagram

namespace heatbal::diagram {

// The diagram put on a sheet of paper: laid out with text large enough that none prints
// smaller than drawing::SMALLEST_PRINTED_TEXT on the sheet, then scaled onto it.
drawing::Scene layout_heat_balance_diagram(const DiagramInput& input, const DiagramOptions& options,
                                           const drawing::TextMeasurer& measurer,
                                           drawing::PaperSize paper);

}  // namespace heatbal::diagram
