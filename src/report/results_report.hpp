#pragma once
// The results table of the steam path with the generator output and the gross heat rate.

#include "balance/plant_model.hpp"
#include "console/console.hpp"
#include "report/optimizer_state.hpp"

namespace heatbal {

inline constexpr const char* RESULTS_ROW_PICTURE =
    "\\     \\   ####.#  ####.#  ####.#  #.###  ###.#   ######   #####";

// Clears the screen and writes the report on lines 1 to 16, and the "Pass #" line 17 while
// plant.optimizer_active is 1.
void show_results_report(Console& console, const PlantModel& plant,
                         const OptimizerState& optimizer);

}  // namespace heatbal
