#pragma once
// A diagram laid out for a sheet of paper: its text grown until none prints smaller than
// drawing::SMALLEST_PRINTED_TEXT, and with a state table placed where the drawing prints
// largest.

#include <functional>

#include "diagram/diagram_options.hpp"
#include "drawing/paper.hpp"
#include "heatbal/drawing/scene.hpp"

namespace heatbal::diagram {

using LayoutWithOptions = std::function<drawing::Scene(const DiagramOptions&)>;

// Lays the drawing out with `options`, its text grown round by round (larger text may grow
// the page, which shrinks it on the sheet), and puts it on the sheet. With a state table it
// tries the table under the footer (arranged for the sheet, a plant's heater train spread over
// its width) and beside the drawing, and keeps the arrangement that prints the drawing larger
// with all its text at 7 pt or more; where neither is legible with no labels meeting, it also
// tries the text grown plainly, round by round, with the tables as wide as the sheet's shape.
drawing::Scene laid_out_for_sheet(const LayoutWithOptions& layout, const DiagramOptions& options,
                                  drawing::PaperSize paper);

}  // namespace heatbal::diagram
