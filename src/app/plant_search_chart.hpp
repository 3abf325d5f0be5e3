#pragma once
// --search-chart OUT for a plant file: the recorded search drawn as the screen file's is.

#include <string>

#include "app/chart_files.hpp"
#include "heatbal/chart/search_chart.hpp"
#include "heatbal/plant/plant_description.hpp"

namespace heatbal {

// The chart file's bytes, its type following OUT's extension (files.search_chart), in the
// plant's units, on files.page when one is given; its title names the plant file by its name,
// as the other charts do. Throws ChartFileError naming the file.
std::string plant_search_chart_bytes(const ChartFiles& files, const chart::SearchRecord& record,
                                     const std::string& plant_file, plant::UnitSystem units);

}  // namespace heatbal
