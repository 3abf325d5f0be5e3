#pragma once
// The batch mode's JSON output: the field values, the balance and the optimizer's outcome.
//
// Every stored single-precision value is written as a double, which the JSON writer prints so
// that it reads back exactly; rounding that double to single precision gives the stored value.

#include <nlohmann/json.hpp>

#include "heatbal/plant_model.hpp"
#include "heatbal/screen_form.hpp"
#include "heatbal/optimizer.hpp"

namespace heatbal {

// Field values 1 to 20, the plant data, as an array whose element 0 is field 1.
nlohmann::json fields_json(const ScreenForm& form);

// Every state and section table as an array indexed by state number 0 to 25, null at 0 and at
// the entries a table does not have; leakoff_flow indexed 0 to 4; every scalar by its name.
nlohmann::json balance_json(const PlantModel& plant);

// The number of passes, the heat rate of each pass (element 0 is pass 1), whether the search
// settled, and the balance the final report shows.
nlohmann::json optimizer_json(const OptimizerResult& result);

}  // namespace heatbal
