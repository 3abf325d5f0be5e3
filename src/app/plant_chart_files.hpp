#pragma once
// --ts-chart and --hs-chart of a plant file's run: the charts of its plant balance into the
// run's outputs.

#include <string_view>

#include "app/chart_files.hpp"

namespace heatbal {

namespace plant {
struct PlantBalance;
}

// Draws the T-s and h-s charts asked for (the search chart is not a plant file's) into
// `outputs`, which are written once the whole run has succeeded. Throws ChartFileError when a
// chart cannot be drawn.
void draw_plant_charts(const ChartFiles& files, const plant::PlantBalance& balance,
                       std::string_view plant_file, app::OutputFiles& outputs);

}  // namespace heatbal
