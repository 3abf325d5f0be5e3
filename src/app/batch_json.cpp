#include "app/batch_json.hpp"

#include "heatbal/document/state_catalogue.hpp"
#include "heatbal/heat_balance.hpp"

namespace heatbal {

namespace {

using document::BalanceDocument;
using document::PropertyModel;
using document::StateValues;

// A value of the document in the precision of its balance: a fits document's doubles are its
// floats widened, and are written as those floats.
JsonValue number_json(PropertyModel model, double value) {
  if (model == PropertyModel::fits) return JsonValue(static_cast<float>(value));
  return JsonValue(value);
}

// A table as an array indexed by state number 0 to 25: the states of the catalogue that have
// the table's value, null elsewhere and at `absent` (a state whose entry the balance does not
// hold this time).
template <bool StateValues::*Values>
JsonValue state_table_json(PropertyModel model, const document::ClassicTables::Table& table,
                           int absent = 0) {
  JsonValue::Array entries;
  for (int state = 0; state <= STATE_COUNT; ++state) {
    const document::CatalogueEntry* entry = document::catalogue_entry(state);
    if (state != absent && entry && entry->values.*Values) {
      entries.push_back(number_json(model, table[static_cast<std::size_t>(state)]));
    } else {
      entries.emplace_back();
    }
  }
  return entries;
}

}  // namespace

JsonValue fields_json(const ScreenForm& form) {
  JsonValue::Array values;
  for (int field = 1; field <= PLANT_FIELD_COUNT; ++field)
    values.emplace_back(form.field_value[field]);
  return values;
}

JsonValue balance_json(const BalanceDocument& balance) {
  const PropertyModel model = balance.property_model;
  const document::ClassicTables& t = *balance.classic;
  // Without a drum (an IF97 blowdown pressure at or above the critical pressure) the blowdown
  // has no saturated liquid: state 16's enthalpy and the blowdown return enthalpy are null.
  const int absent = t.blowdown_return_enthalpy ? 0 : State::Blowdown;
  const auto n = [&](double value) { return number_json(model, value); };
  JsonValue::Array leakoff{JsonValue()};
  for (int heater = 1; heater <= HEATER_COUNT; ++heater) {
    leakoff.push_back(n(t.leakoff_flow[static_cast<std::size_t>(heater)]));
  }
  return JsonValue::Object{
      {"state_pressure", state_table_json<&StateValues::pressure>(model, t.pressure)},
      {"state_temperature", state_table_json<&StateValues::temperature>(model, t.temperature)},
      {"state_enthalpy", state_table_json<&StateValues::enthalpy>(model, t.enthalpy, absent)},
      {"state_flow", state_table_json<&StateValues::flow>(model, t.flow)},
      {"state_quality", state_table_json<&StateValues::section>(model, t.quality)},
      {"section_enthalpy_drop",
       state_table_json<&StateValues::section>(model, t.section_enthalpy_drop)},
      {"section_power", state_table_json<&StateValues::section>(model, t.section_power)},
      {"leakoff_flow", leakoff},
      {"boiler_efficiency", n(t.boiler_efficiency)},
      {"turbine_efficiency", n(t.turbine_efficiency)},
      {"generator_efficiency", n(t.generator_efficiency)},
      {"reheat_flag", n(t.reheat_flag)},
      {"heater_temp_limit", n(t.heater_temp_limit)},
      {"hot_reheat_pressure", n(t.hot_reheat_pressure)},
      {"hot_reheat_temperature", n(t.hot_reheat_temperature)},
      {"hot_reheat_enthalpy", n(t.hot_reheat_enthalpy)},
      {"flash_fraction", n(t.flash_fraction)},
      {"blowdown_return_enthalpy",
       t.blowdown_return_enthalpy ? n(*t.blowdown_return_enthalpy) : JsonValue()},
      {"generator_output", n(t.generator_output)},
      {"boiler_heat_input", n(t.boiler_heat_input)},
      {"reheat_heat_input", n(t.reheat_heat_input)},
      {"gross_heat_rate", n(t.gross_heat_rate)},
  };
}

JsonValue optimizer_json(const document::OptimizedBalance& result) {
  const PropertyModel model = result.final_balance.property_model;
  JsonValue::Array heat_rates;
  for (const double heat_rate : result.pass_heat_rate) {
    heat_rates.push_back(number_json(model, heat_rate));
  }
  return JsonValue::Object{
      {"passes", result.passes},
      {"pass_heat_rate", heat_rates},
      {"settled", result.settled},
      {"balance", balance_json(result.final_balance)},
  };
}

JsonValue warnings_json(const std::vector<PlausibilityWarning>& warnings) {
  JsonValue::Array items;
  for (const PlausibilityWarning& warning : warnings) {
    JsonValue::Object item{{"text", warning.text}};
    if (warning.field != 0) item.emplace("field", warning.field);
    if (warning.state != 0) item.emplace("state", warning.state);
    items.emplace_back(std::move(item));
  }
  return items;
}

}  // namespace heatbal
