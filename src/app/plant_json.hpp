#pragma once
// The --json document of a plant file's balance: every stream, heater, expansion and pump, the
// totals, the units and the warnings, each number the shortest text that reads back to the
// same double.

#include <string>

#include "app/json_text.hpp"
#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/plant/plant_optimizer.hpp"

namespace heatbal {

// {"version", "file", "title", "steam_model", "units", "streams", "heaters", "expansions",
// "pumps", "totals", "warnings"}.
JsonValue plant_balance_json(const plant::PlantBalance& balance, const std::string& file,
                             const std::string& title);

// A balance's own members, as in the document above: {"units", "streams", "heaters",
// "expansions", "pumps", "totals", "warnings"}.
JsonValue::Object plant_balance_result_json(const plant::PlantBalance& balance);

// The same document of an optimized plant: `balance` is the first balance, and "optimizer" the
// search (below).
JsonValue plant_balance_json(const plant::PlantBalance& balance, const std::string& file,
                             const std::string& title, const plant::PlantOptimizerResult& result);

// The --json document's "optimizer" member of a plant file's search: {"passes",
// "pass_heat_rate", "settled", "balance"}, the balance at the kept pressures as above.
JsonValue plant_optimizer_json(const plant::PlantOptimizerResult& result);

}  // namespace heatbal
