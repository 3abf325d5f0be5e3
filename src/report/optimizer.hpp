#pragma once
// Coordinate search over the heater pressures for the lowest gross heat rate.

#include "balance/plant_model.hpp"
#include "console/console.hpp"
#include "report/optimizer_state.hpp"

namespace heatbal {

// Runs the search from the current heater pressures, with a report after every pass, the
// completion message and its key, and the final report.
void optimize_extraction_pressures(Console& console, PlantModel& plant, OptimizerState& optimizer);

// The balance as the reports show it: a copy of the plant recalculated at its current (kept)
// heater pressures, so that every column, the output and the heat rate belong together.
PlantModel balance_at_kept_pressures(const PlantModel& plant);

}  // namespace heatbal
