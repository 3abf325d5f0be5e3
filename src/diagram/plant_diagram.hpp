#pragma once
// The heat balance diagram of any plant of 0 to 10 heaters, as a scene: the equipment of the
// plant's own arrangement (closed heaters with their TTD and DCA, open heaters as deaerators
// with their storage, the pumps where they stand, the reheater with its cold and hot lines),
// every stream's label on its line, the section powers, and the legend and title block of the
// classic diagram.

#include <string>

#include "diagram/diagram_input.hpp"
#include "diagram/diagram_options.hpp"
#include "drawing/paper.hpp"
#include "drawing/text_measurer.hpp"
#include "heatbal/drawing/scene.hpp"
#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/plant/plant_description.hpp"

namespace heatbal::diagram {

// The title block's values of a plant balance (in US customary units), named after the file.
DiagramInput plant_diagram_summary(const plant::PlantDescription& plant,
                                   const plant::PlantBalance& balance, std::string plant_name,
                                   DiagramNotes notes);

// The diagram on a page of its own size, grown if a label needs more room.
drawing::Scene layout_plant_diagram(const plant::PlantDescription& plant,
                                    const plant::PlantBalance& balance, const DiagramInput& summary,
                                    const DiagramOptions& options,
                                    const drawing::TextMeasurer& measurer);

// The same put on a sheet of paper, with no text printed under drawing::SMALLEST_PRINTED_TEXT.
drawing::Scene layout_plant_diagram(const plant::PlantDescription& plant,
                                    const plant::PlantBalance& balance, const DiagramInput& summary,
                                    const DiagramOptions& options,
                                    const drawing::TextMeasurer& measurer,
                                    drawing::PaperSize paper);

}  // namespace heatbal::diagram
