#pragma once
// The band along the bottom of the diagram: the legend (what a state's label block holds, and
// the kinds of line), the stamp of an optimized plant, and the title block (the form's title,
// the file, date and program, the results with their bases, the property model and units).
// Rows are as high as their measured text, so the band grows with the text size.

#include <string_view>

#include "diagram/cycle_plan.hpp"
#include "diagram/diagram_canvas.hpp"
#include "diagram/diagram_input.hpp"

namespace heatbal::diagram {

// What the classic diagram's sample tag stands for.
inline constexpr std::string_view CLASSIC_TAG_MEANING =
    "state number (CRH, HRH cold, hot reheat; XO crossover)";

// Each returns the frame it drew, or `beside` unchanged when it drew none.
// `tag_meaning` says what the sample tag stands for.
drawing::Box draw_legend(DiagramCanvas& canvas, const CyclePlan& plan,
                         std::string_view tag_meaning = CLASSIC_TAG_MEANING);

// Right of the legend, after the optimizer's search: the heat rate and the generator output
// before and after it.
drawing::Box draw_optimized_stamp(DiagramCanvas& canvas, const CyclePlan& plan,
                                  const DiagramInput& input, const drawing::Box& beside);

// At the right end of the band, or under the boxes before it when it does not fit beside them
// (larger text).
drawing::Box draw_title_block(DiagramCanvas& canvas, const CyclePlan& plan,
                              const DiagramInput& input, const drawing::Box& beside);

// The turbine cycle heat rate: the heat the boiler and reheater put into the steam (their
// fuel heat input times the boiler efficiency) over the generator output, Btu/kWh.
std::optional<double> turbine_cycle_heat_rate(const DiagramInput& input);

// The heat input as the title block writes it, with thousands separators and its unit.
std::string heat_input_text(double btu_per_hour, const DiagramInput& input, Units units);

}  // namespace heatbal::diagram
