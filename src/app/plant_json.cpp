/*
 * Converts a plant balance, and the result of a search when there is one, into a JSON tree that
 * the caller turns into text. Small converters each map one struct to an object, array_of runs
 * them over the balance's lists, and plant_balance_result_json puts the parts together. The plain
 * document, the optimized one and the final balance nested in it all pass through that function,
 * so they share the same members. Objects are sorted maps, so the order in which members are
 * listed here does not reach the output.
 */
#include "app/plant_json.hpp"

#include <optional>

#include "heatbal/steam_model.hpp"
#include "heatbal/version.hpp"

namespace heatbal {

namespace {

using namespace plant;

// An absent value becomes null, not 0 and not a missing key, so a reader can tell a value that
// does not apply from a true zero.
JsonValue optional_number(const std::optional<double>& value) {
  return value ? JsonValue(*value) : JsonValue();
}

// A temperature difference has a unit of its own, because in SI it is given in K whatever name
// unit_names has for temperatures. The thermal efficiency is a fraction in both systems.
JsonValue units_json(UnitSystem units) {
  const UnitNames names = unit_names(units);
  return JsonValue::Object{
      {"system", units == UnitSystem::us ? "us" : "si"},
      {"pressure", names.pressure},
      {"temperature", names.temperature},
      {"temperature_difference", units == UnitSystem::us ? "F" : "K"},
      {"enthalpy", names.enthalpy},
      {"entropy", names.entropy},
      {"flow", names.flow},
      {"power", names.power},
      {"heat_flow", names.heat_flow},
      {"heat_rate", names.heat_rate},
      {"thermal_efficiency", "fraction"},
  };
}

// Unlike quality, state is tested here and not through optional_number, so it keeps the JSON type
// its own value converts to; both are null when absent.
JsonValue stream_json(const Stream& stream) {
  return JsonValue::Object{
      {"name", stream.name},
      {"state", stream.state ? JsonValue(*stream.state) : JsonValue()},
      {"pressure", stream.pressure},
      {"temperature", stream.temperature},
      {"enthalpy", stream.enthalpy},
      {"entropy", stream.entropy},
      {"quality", optional_number(stream.quality)},
      {"flow", stream.flow},
  };
}

// The drain values, ttd and dca may be null; the other members always hold a value, also when
// in_service is false. A type other than open is written as "closed", so a further HeaterType
// would need its own case here.
JsonValue heater_json(const HeaterResult& heater) {
  return JsonValue::Object{
      {"name", heater.name},
      {"type", heater.type == HeaterType::open ? "open" : "closed"},
      {"in_service", heater.in_service},
      {"shell_pressure", heater.shell_pressure},
      {"extraction_pressure", heater.extraction_pressure},
      {"extraction_flow", heater.extraction_flow},
      {"leak_off_flow", heater.leak_off_flow},
      {"feedwater_flow", heater.feedwater_flow},
      {"feedwater_in_temperature", heater.feedwater_in_temperature},
      {"feedwater_out_temperature", heater.feedwater_out_temperature},
      {"drain_temperature", optional_number(heater.drain_temperature)},
      {"drain_flow", optional_number(heater.drain_flow)},
      {"ttd", optional_number(heater.ttd)},
      {"dca", optional_number(heater.dca)},
      {"extraction_enthalpy", heater.extraction_enthalpy},
      {"feedwater_in_flow", heater.feedwater_in_flow},
      {"feedwater_in_enthalpy", heater.feedwater_in_enthalpy},
      {"feedwater_out_enthalpy", heater.feedwater_out_enthalpy},
      {"drain_enthalpy", optional_number(heater.drain_enthalpy)},
      {"drains_in_flow", heater.drains_in_flow},
      {"drains_in_enthalpy", heater.drains_in_enthalpy},
      {"leak_off_enthalpy", heater.leak_off_enthalpy},
      {"flash_flow", heater.flash_flow},
      {"flash_enthalpy", heater.flash_enthalpy},
      {"blowdown_liquid_flow", heater.blowdown_liquid_flow},
      {"blowdown_liquid_enthalpy", heater.blowdown_liquid_enthalpy},
  };
}

JsonValue expansion_json(const Expansion& expansion) {
  return JsonValue::Object{
      {"name", expansion.name},
      {"enthalpy_drop", expansion.enthalpy_drop},
      {"flow", expansion.flow},
      {"power", expansion.power},
      {"generator_power", expansion.generator_power},
  };
}

JsonValue pump_json(const PumpResult& pump) {
  return JsonValue::Object{
      {"name", pump.name},
      {"flow", pump.flow},
      {"inlet_pressure", pump.inlet_pressure},
      {"outlet_pressure", pump.outlet_pressure},
      {"enthalpy_rise", pump.enthalpy_rise},
      {"shaft_power", pump.shaft_power},
      {"power", pump.power},
  };
}

JsonValue totals_json(const Totals& t) {
  return JsonValue::Object{
      {"turbine_power", t.turbine_power},
      {"generator_output", t.generator_output},
      {"pump_power", t.pump_power},
      {"pump_shaft_power", t.pump_shaft_power},
      {"auxiliary_load", t.auxiliary_load},
      {"net_output", t.net_output},
      {"cycle_heat_input", t.cycle_heat_input},
      {"boiler_heat_input", t.boiler_heat_input},
      {"reheat_heat_input", t.reheat_heat_input},
      {"condenser_duty", t.condenser_duty},
      {"gross_heat_rate", t.gross_heat_rate},
      {"turbine_cycle_heat_rate", t.turbine_cycle_heat_rate},
      {"net_heat_rate", t.net_heat_rate},
      {"thermal_efficiency", t.thermal_efficiency},
  };
}

// Keeps the order of the items, so an index in the JSON array is the index in the balance's
// vector. An empty vector gives an empty array, not null.
template <typename Item, typename Convert>
JsonValue array_of(const std::vector<Item>& items, Convert convert) {
  JsonValue::Array array;
  array.reserve(items.size());
  for (const Item& item : items) array.push_back(convert(item));
  return array;
}

}  // namespace

// Returns the bare Object and not a JsonValue, so that document_object can still add members to
// it.
JsonValue::Object plant_balance_result_json(const PlantBalance& balance) {
  return JsonValue::Object{
      {"units", units_json(balance.units)},
      {"streams", array_of(balance.streams, stream_json)},
      {"heaters", array_of(balance.heaters, heater_json)},
      {"expansions", array_of(balance.expansions, expansion_json)},
      {"pumps", array_of(balance.pumps, pump_json)},
      {"totals", totals_json(balance.totals)},
      {"warnings", array_of(balance.warnings,
                            [](const std::string& text) {
                              // Each warning is an object with a "text" member, the same shape as
                              // in the JSON line of a failed run, so a reader can handle both
                              // alike.
                              return JsonValue(JsonValue::Object{{"text", text}});
                            })},
  };
}

namespace {
JsonValue::Object document_object(const PlantBalance& balance, const std::string& file,
                                  const std::string& title) {
  JsonValue::Object document = plant_balance_result_json(balance);
  // emplace leaves an existing key as it is, so these names must stay different from the members
  // of the balance: if the balance ever gained a "title", that one would stay and this one would
  // be dropped without an error.
  document.emplace("version", VERSION);
  document.emplace("file", file);
  document.emplace("title", title);
  document.emplace("steam_model", std::string(steam_model_name(SteamModel::if97)));
  return document;
}
}  // namespace

JsonValue plant_balance_json(const PlantBalance& balance, const std::string& file,
                             const std::string& title) {
  return document_object(balance, file, title);
}

JsonValue plant_balance_json(const PlantBalance& balance, const std::string& file,
                             const std::string& title, const plant::PlantOptimizerResult& result) {
  // The top level has the layout of a run without a search and describes the first balance; a
  // reader that ignores "optimizer" needs no change. The final balance is found only under
  // "optimizer".
  JsonValue::Object document = document_object(balance, file, title);
  document.emplace("optimizer", plant_optimizer_json(result));
  return document;
}

JsonValue plant_optimizer_json(const plant::PlantOptimizerResult& result) {
  JsonValue::Array heat_rates;
  // The rates are converted one by one, in pass order, because a vector of doubles is not a JSON
  // array. A search without passes gives an empty array.
  for (const double heat_rate : result.pass_heat_rate) heat_rates.emplace_back(heat_rate);
  return JsonValue::Object{
      {"passes", result.passes},
      {"pass_heat_rate", std::move(heat_rates)},
      {"settled", result.settled},
      {"balance", plant_balance_result_json(result.final_balance.balance)},
  };
}

}  // namespace heatbal
