#include "cli/batch_json.hpp"

#include <algorithm>
#include <span>

#include "heatbal/heat_balance.hpp"

namespace heatbal {

namespace {

using nlohmann::json;

// The state numbers at which each table holds a value; the other entries are not used.
constexpr int PRESSURE_STATES[] = {1, 2, 3, 4, 5, 17, 20, 21, 22, 23, 24, 25};
constexpr int TEMPERATURE_STATES[] = {11, 12, 13, 14, 15, 17, 20, 21, 22, 23, 24, 25};
constexpr int ENTHALPY_STATES[] = {1,  2,  3,  4,  6,  7,  8,  9,  11, 12, 13,
                                   14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25};
constexpr int FLOW_STATES[] = {1, 2, 3, 4, 5, 15, 16, 17, 18, 20};
constexpr int SECTION_STATES[] = {21, 22, 23, 24, 25};

json number(float value) {
  return static_cast<double>(value);
}

json state_table_json(const StateTable& table, std::span<const int> states) {
  json entries = json::array();
  for (int state = 0; state <= STATE_COUNT; ++state) {
    const bool used = std::find(states.begin(), states.end(), state) != states.end();
    entries.push_back(used ? number(table[state]) : json(nullptr));
  }
  return entries;
}

}  // namespace

json fields_json(const ScreenForm& form) {
  json values = json::array();
  for (int field = 1; field <= PLANT_FIELD_COUNT; ++field) {
    values.push_back(number(form.field_value[field]));
  }
  return values;
}

json balance_json(const PlantModel& plant) {
  json leakoff = json::array({nullptr});
  for (int heater = 1; heater <= HEATER_COUNT; ++heater) {
    leakoff.push_back(number(plant.leakoff_flow[heater]));
  }
  return json{
      {"state_pressure", state_table_json(plant.state_pressure, PRESSURE_STATES)},
      {"state_temperature", state_table_json(plant.state_temperature, TEMPERATURE_STATES)},
      {"state_enthalpy", state_table_json(plant.state_enthalpy, ENTHALPY_STATES)},
      {"state_flow", state_table_json(plant.state_flow, FLOW_STATES)},
      {"state_quality", state_table_json(plant.state_quality, SECTION_STATES)},
      {"section_enthalpy_drop", state_table_json(plant.section_enthalpy_drop, SECTION_STATES)},
      {"section_power", state_table_json(plant.section_power, SECTION_STATES)},
      {"leakoff_flow", leakoff},
      {"boiler_efficiency", number(plant.boiler_efficiency)},
      {"turbine_efficiency", number(plant.turbine_efficiency)},
      {"generator_efficiency", number(plant.generator_efficiency)},
      {"reheat_flag", number(plant.reheat_flag)},
      {"heater_temp_limit", number(plant.heater_temp_limit)},
      {"hot_reheat_pressure", number(plant.hot_reheat_pressure)},
      {"hot_reheat_temperature", number(plant.hot_reheat_temperature)},
      {"hot_reheat_enthalpy", number(plant.hot_reheat_enthalpy)},
      {"flash_fraction", number(plant.flash_fraction)},
      {"blowdown_return_enthalpy", number(plant.blowdown_return_enthalpy)},
      {"generator_output", number(plant.generator_output)},
      {"boiler_heat_input", number(plant.boiler_heat_input)},
      {"reheat_heat_input", number(plant.reheat_heat_input)},
      {"gross_heat_rate", number(plant.gross_heat_rate)},
  };
}

json optimizer_json(const OptimizerResult& result) {
  json heat_rates = json::array();
  for (const float heat_rate : result.pass_heat_rate) heat_rates.push_back(number(heat_rate));
  return json{
      {"passes", result.passes},
      {"pass_heat_rate", heat_rates},
      {"settled", result.settled},
      {"balance", balance_json(result.final_balance)},
  };
}

}  // namespace heatbal
