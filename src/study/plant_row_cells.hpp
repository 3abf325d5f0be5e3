#pragma once
// The columns and cells of a plant file's study: case, each key as given, the plant balance's
// totals; with the optimizer passes, settled and heater_1_pressure to heater_N_pressure (the
// kept ones); the columns asked for; error.

#include <string>
#include <vector>

#include "study/row_format.hpp"

namespace heatbal {

// case, the plan's keys, generator_output, gross_heat_rate, boiler_heat_input, net_output,
// thermal_efficiency, turbine_cycle_heat_rate, net_heat_rate, [passes, settled,
// heater_K_pressure ...], [the asked columns], error.
std::vector<std::string> plant_study_column_names(const StudyPlan& plan);

// The unit of each column in the plant's units (StudyPlan::plant; US without it), empty for the
// case, a fraction, a count, a flag and the error.
std::vector<std::string> plant_study_column_units(const StudyPlan& plan);

// The cells of a row: every number the shortest text that reads back to its double.
std::vector<StudyCell> plant_study_row_cells(const StudyRow& row, const StudyPlan& plan);

}  // namespace heatbal
