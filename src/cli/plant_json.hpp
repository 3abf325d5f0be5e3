#pragma once
// The --json document of a plant file's balance: every stream, heater, expansion and pump, the
// totals, the units and the warnings, each number the shortest text that reads back to the
// same double.

#include <string>

#include "cli/json_text.hpp"
#include "heatbal/plant/plant_balance.hpp"

namespace heatbal {

// {"version", "file", "title", "steam_model", "units", "streams", "heaters", "expansions",
// "pumps", "totals", "warnings"}.
JsonValue plant_balance_json(const plant::PlantBalance& balance, const std::string& file,
                             const std::string& title);

}  // namespace heatbal
