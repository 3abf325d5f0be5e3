#pragma once
// The results report on the screen, and the optimizer as the dialogue runs it: a report page
// after every pass, the completion message and its key, the final report.

#include <optional>

#include "console/console.hpp"
#include "driver/report_listener.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal {

// Clears the screen and writes the results report from row 1, with the "Pass #" line when a
// pass is given.
void show_results_report(Console& console, const PlantModel& plant,
                         std::optional<int> pass = std::nullopt);

// Runs the search from the plant's current heater pressures ("Optimizing...Wait" first), shows
// the report after every pass, waits for a key at the completion message and shows the final
// report. The plant is left as the search leaves it; returns the final report's balance. The
// listener, if any, hears of every report shown.
PlantModel optimize_on_screen(Console& console, PlantModel& plant, CalculationContext& context,
                              ReportListener* listener = nullptr);

}  // namespace heatbal
