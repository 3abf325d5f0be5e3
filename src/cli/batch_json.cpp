/*
 * Turns results held in memory into JSON values for the caller to place in a document; nothing is
 * written to a stream here. Both balance_json overloads settle which values their balance lacks
 * and pass the rest to one shared template, which filters each state table through a list of the
 * states it fills. The optimizer's outcome embeds its final balance through the same overloads, so
 * a balance reads alike wherever it appears. The functions keep no state between calls.
 */
#include "cli/batch_json.hpp"

#include <algorithm>
#include <optional>
#include <span>

#include "heatbal/heat_balance.hpp"

namespace heatbal {

namespace {

// The state numbers at which each table holds a value; the other entries are not used.
constexpr int PRESSURE_STATES[] = {1, 2, 3, 4, 5, 17, 20, 21, 22, 23, 24, 25};
constexpr int TEMPERATURE_STATES[] = {11, 12, 13, 14, 15, 17, 20, 21, 22, 23, 24, 25};
// A state missing from this list comes out as null even if the plant's table has a number stored
// there; 5, 10 and 18 are such gaps.
constexpr int ENTHALPY_STATES[] = {1,  2,  3,  4,  6,  7,  8,  9,  11, 12, 13,
                                   14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25};
constexpr int FLOW_STATES[] = {1, 2, 3, 4, 5, 15, 16, 17, 18, 20};
constexpr int SECTION_STATES[] = {21, 22, 23, 24, 25};

// `absent`: a state whose entry the balance does not hold this time (null as well).
template <typename Table>
JsonValue state_table_json(const Table& table, std::span<const int> states, int absent = 0) {
  // One entry is made for each number from 0 to STATE_COUNT, so the index stays the state number.
  // State 0 is in none of the lists, which is why the default `absent` of 0 excludes nothing. With
  // FLOW_STATES, entries 6 to 14 are null and entry 15 holds table[15].
  JsonValue::Array entries;
  for (int state = 0; state <= STATE_COUNT; ++state) {
    if (state != absent && std::find(states.begin(), states.end(), state) != states.end()) {
      entries.emplace_back(table[state]);
    } else {
      entries.emplace_back();
    }
  }
  return entries;
}

// Either balance with the same keys, each value in the balance's own precision; a value the
// balance does not hold is null.
template <typename Balance, typename Number>
JsonValue balance_object(const Balance& plant, int absent_state,
                         const std::optional<Number>& blowdown_return_enthalpy) {
  // The leading null fills index 0, so that element 3 is heater 3's flow.
  JsonValue::Array leakoff{JsonValue()};
  for (int heater = 1; heater <= HEATER_COUNT; ++heater) {
    leakoff.emplace_back(plant.leakoff_flow[heater]);
  }
  return JsonValue::Object{
      {"state_pressure", state_table_json(plant.state_pressure, PRESSURE_STATES)},
      {"state_temperature", state_table_json(plant.state_temperature, TEMPERATURE_STATES)},
      {"state_enthalpy", state_table_json(plant.state_enthalpy, ENTHALPY_STATES, absent_state)},
      {"state_flow", state_table_json(plant.state_flow, FLOW_STATES)},
      {"state_quality", state_table_json(plant.state_quality, SECTION_STATES)},
      {"section_enthalpy_drop", state_table_json(plant.section_enthalpy_drop, SECTION_STATES)},
      {"section_power", state_table_json(plant.section_power, SECTION_STATES)},
      {"leakoff_flow", leakoff},
      {"boiler_efficiency", plant.boiler_efficiency},
      {"turbine_efficiency", plant.turbine_efficiency},
      {"generator_efficiency", plant.generator_efficiency},
      {"reheat_flag", plant.reheat_flag},
      {"heater_temp_limit", plant.heater_temp_limit},
      {"hot_reheat_pressure", plant.hot_reheat_pressure},
      {"hot_reheat_temperature", plant.hot_reheat_temperature},
      {"hot_reheat_enthalpy", plant.hot_reheat_enthalpy},
      {"flash_fraction", plant.flash_fraction},
      {"blowdown_return_enthalpy",
       blowdown_return_enthalpy ? JsonValue(*blowdown_return_enthalpy) : JsonValue()},
      {"generator_output", plant.generator_output},
      {"boiler_heat_input", plant.boiler_heat_input},
      {"reheat_heat_input", plant.reheat_heat_input},
      {"gross_heat_rate", plant.gross_heat_rate},
  };
}

// One template serves both results because balance_json is overloaded on the type of
// final_balance.
template <typename Result>
JsonValue optimizer_object(const Result& result) {
  JsonValue::Array heat_rates;
  for (const auto heat_rate : result.pass_heat_rate) heat_rates.emplace_back(heat_rate);
  return JsonValue::Object{
      {"passes", result.passes},
      {"pass_heat_rate", heat_rates},
      {"settled", result.settled},
      {"balance", balance_json(result.final_balance)},
  };
}

}  // namespace

JsonValue fields_json(const ScreenForm& form) {
  // Unlike the state tables, this array has no null in front, so field 20 lands at element 19.
  JsonValue::Array values;
  for (int field = 1; field <= PLANT_FIELD_COUNT; ++field)
    values.emplace_back(form.field_value[field]);
  return values;
}

JsonValue balance_json(const PlantModel& plant) {
  // The template deduces Number from a std::optional argument, which a plain float would not
  // match, so the value is wrapped first.
  return balance_object(plant, 0, std::optional<float>(plant.blowdown_return_enthalpy));
}

JsonValue balance_json(const If97Balance& plant) {
  // Without a drum (a blowdown pressure at or above the critical pressure) the blowdown has no
  // saturated liquid: state 16's enthalpy and the blowdown return enthalpy are null.
  const int absent = plant.has_blowdown_enthalpies() ? 0 : State::Blowdown;
  return balance_object(plant, absent, plant.blowdown_return_enthalpy);
}

JsonValue optimizer_json(const OptimizerResult& result) {
  return optimizer_object(result);
}

JsonValue optimizer_json(const If97OptimizerResult& result) {
  return optimizer_object(result);
}

JsonValue warnings_json(const std::vector<PlausibilityWarning>& warnings) {
  JsonValue::Array items;
  for (const PlausibilityWarning& warning : warnings) {
    // Field 0 or state 0 means that the warning points at none, and the key is then left out, not
    // set to null. A warning with field 0 and state 3 gives text and state only.
    JsonValue::Object item{{"text", warning.text}};
    if (warning.field != 0) item.emplace("field", warning.field);
    if (warning.state != 0) item.emplace("state", warning.state);
    items.emplace_back(std::move(item));
  }
  return items;
}

}  // namespace heatbal
