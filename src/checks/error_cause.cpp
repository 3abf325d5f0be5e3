// The cause finder follows the calculation's own order: the load, the feedwater temperatures,
// the turbine inlet, the reheater, the two expansion lines, the liquid enthalpies, the heaters
// and the totals. A STEAM site alone does not tell which property call failed; how far the
// calculation got (what it wrote into the fresh model) and which input cannot be taken does.

#include "checks/error_cause.hpp"

#include <cmath>
#include <limits>

#include "checks/number_text.hpp"
#include "checks/plant_field_names.hpp"
#include "heatbal/error_sites.hpp"
#include "heatbal/plant_fields.hpp"

namespace heatbal {
namespace {

constexpr float FLOAT_MAX = std::numeric_limits<float>::max();
constexpr float LIQUID_FIT_LOWEST_TEMPERATURE = 32;

std::string text(float value) {
  return shortest_float_text(value);
}

// "condenser pressure (field 9) is 0".
ErrorCause field_is(std::span<const float> field_value, int field, const std::string& tail = {}) {
  const PlantFieldName name = plant_field_name(field);
  std::string value = text(field_value[static_cast<std::size_t>(field)]);
  if (*name.unit != '\0' && field_value[static_cast<std::size_t>(field)] != 0) {
    value += std::string(" ") + name.unit;
  }
  return {std::string(name.name) + " (field " + std::to_string(field) + ") is " + value + tail,
          field, 0};
}

ErrorCause beyond_range(const std::string& what, int field) {
  return {what + " is beyond the single-precision range", field, 0};
}

bool product_overflows(float a, float b) {
  return !(std::fabs(static_cast<double>(a) * static_cast<double>(b)) <= FLOAT_MAX);
}

// Failures while the plant inputs are loaded and in the steps of the balance (module BALANCE).
std::optional<ErrorCause> balance_cause(std::span<const float> v, const PlantModel& partial,
                                        std::uint16_t operation) {
  switch (operation) {
    case 0x0002:
      return beyond_range(
          "blowdown flow, field 4 (boiler blowdown) times field 3 (main steam flow),", BLOWDOWN);
    case 0x0003:
      return beyond_range(
          "turbine inlet pressure, field 2 (boiler outlet pressure) less field 5 (pressure drop),",
          PRESSURE_DROP);
    case 0x0005:
      return field_is(v, CONDENSER_PRESSURE, ", beyond the single-precision range in psia");
    case 0x0006:
      for (int k = 1; k <= HEATER_COUNT; ++k) {
        const int field = heater_leakoff_field(k);
        if (product_overflows(v[static_cast<std::size_t>(field)], v[MAIN_STEAM_FLOW])) {
          return beyond_range("leak-off flow of heater " + std::to_string(k) + ", field " +
                                  std::to_string(field) + " times field 3 (main steam flow),",
                              field);
        }
      }
      return beyond_range("a leak-off flow", 0);
    case 0x0008:
      return beyond_range("the sum of the leak-off flows (fields 12, 14, 16 and 18 of the flow)",
                          0);
    case 0x0103:
      for (int k = 1; k <= HEATER_COUNT; ++k) {
        const int field = heater_pressure_field(k);
        if (product_overflows(v[static_cast<std::size_t>(field)], 1.075f)) {
          return field_is(v, field,
                          ": its extraction pressure is beyond the single-precision range");
        }
      }
      break;
    case 0x0104:
      return field_is(v, HEATER_2_PRESSURE, ": it sets the reheater pressure");
    case 0x010A:
    case 0x010B:
    case 0x010C:
    case 0x010D: {
      const int k = operation - 0x0109;
      const int drain = k == 1   ? State::Heater1Drain
                        : k == 2 ? State::Heater2Drain
                        : k == 3 ? State::Heater4Outlet
                                 : State::Heater4Drain;
      return ErrorCause{"the energy balance of heater " + std::to_string(k) + " (state " +
                            std::to_string(k) + "): its extraction steam at " +
                            text(partial.state_enthalpy[k]) + " Btu/lb against " +
                            text(partial.state_enthalpy[drain]) + " Btu/lb leaving it",
                        heater_pressure_field(k), k};
    }
    case 0x0111:
    case 0x0112:
      if (v[BOILER_EFFICIENCY] == 0) return field_is(v, BOILER_EFFICIENCY);
      // Otherwise the heat input is too large for single precision: the flow sets its size.
      return ErrorCause{
          std::string(operation == 0x0111 ? "the boiler heat input" : "the reheat heat input") +
              " is beyond the single-precision range; " + field_is(v, MAIN_STEAM_FLOW).text,
          MAIN_STEAM_FLOW, 0};
    case 0x0113:
      if (v[GENERATOR_EFFICIENCY] == 0) return field_is(v, GENERATOR_EFFICIENCY);
      if (v[TURBINE_EFFICIENCY] == 0) return field_is(v, TURBINE_EFFICIENCY);
      if (!(v[MAIN_STEAM_FLOW] > 0)) {
        return ErrorCause{"the generator output is " + text(partial.generator_output) + " kW; " +
                              field_is(v, MAIN_STEAM_FLOW).text,
                          MAIN_STEAM_FLOW, 0};
      }
      return ErrorCause{"the generator output is " + text(partial.generator_output) + " kW", 0, 0};
    default:
      break;
  }
  return std::nullopt;
}

// The state a turbine section expands from: the turbine inlet, or the reheater outlet for the
// second line of a reheat plant.
struct SectionInlet {
  const char* name;
  float pressure;
  float temperature;
};

SectionInlet section_inlet(const PlantModel& partial, int state) {
  if (state >= State::Extraction3 && partial.has_reheat()) {
    return {"the reheater outlet", partial.hot_reheat_pressure, partial.hot_reheat_temperature};
  }
  const bool second_line = state >= State::Extraction3;
  return {"the turbine inlet",
          second_line ? partial.hot_reheat_pressure : partial.state_pressure[State::TurbineInlet],
          second_line ? partial.hot_reheat_temperature
                      : partial.state_temperature[State::TurbineInlet]};
}

// A turbine section that could not be expanded. An exit at or above the inlet's pressure names
// the exit's own field, or, after the reheater and below the turbine inlet's pressure, heater
// 2's, which sets the reheat pressure; otherwise the inlet state is one the fits cannot expand
// from: the reheater outlet (heater 2's field) or the main steam (fields 1 and 2).
ErrorCause section_cause(const PlantModel& partial, int state) {
  const float exit_pressure = partial.state_pressure[state];
  const SectionInlet inlet = section_inlet(partial, state);
  const bool after_reheater = state >= State::Extraction3 && partial.has_reheat();
  std::string what = state == State::Exhaust
                         ? std::string("the expansion to the exhaust (state 25)")
                         : "the expansion to extraction " + std::to_string(state - 20) +
                               " (state " + std::to_string(state) + ")";
  what += " at " + text(exit_pressure) + " psia from " + inlet.name + " at " +
          text(inlet.pressure) + " psia, " + text(inlet.temperature) + " F";
  const int exit_field = state == State::Exhaust ? static_cast<int>(CONDENSER_PRESSURE)
                                                 : heater_pressure_field(state - 20);
  const bool upward = !(exit_pressure < inlet.pressure);
  // Above even the turbine inlet's pressure, the exit's own field is wrong whatever the reheat.
  const bool above_turbine_inlet = !(exit_pressure < partial.state_pressure[State::TurbineInlet]);
  if (upward && (!after_reheater || above_turbine_inlet)) {
    what += ": the exit pressure is not below the inlet's; field " + std::to_string(exit_field) +
            " (" + plant_field_name(exit_field).name + ") sets it";
    return {what, exit_field, state};
  }
  if (after_reheater) {
    what += upward ? ": the exit pressure is not below the reheater's; heater 2's pressure "
                     "(field 13) sets the reheat pressure"
                   : "; heater 2's pressure (field 13) sets the reheat pressure";
    return {what, HEATER_2_PRESSURE, state};
  }
  // The main steam itself: fields 1 and 2 (less the drop) set the turbine inlet's state.
  what +=
      "; the main steam's fields 1 (boiler outlet temperature) and 2 (boiler outlet "
      "pressure) set that state";
  return {what, BOILER_TEMPERATURE, state};
}

// A temperature below the liquid fit's range: the condensate or a heater's feedwater.
std::optional<ErrorCause> cold_liquid_cause(std::span<const float> v, const PlantModel& partial) {
  const auto& t = partial.state_temperature;
  if (t[State::Condensate] < LIQUID_FIT_LOWEST_TEMPERATURE) {
    return ErrorCause{"the condensate (state 11) is at " + text(t[State::Condensate]) +
                          " F, below 32 F; " + field_is(v, CONDENSER_PRESSURE).text,
                      CONDENSER_PRESSURE, State::Condensate};
  }
  // Feedwater leaving heaters 4, 3, 2, 1 is states 12, 13, 14, 15.
  for (int state = State::Heater4Outlet; state <= State::Feedwater; ++state) {
    if (t[state] >= LIQUID_FIT_LOWEST_TEMPERATURE) continue;
    const int k = State::Feedwater + 1 - state;
    return ErrorCause{"the feedwater leaving heater " + std::to_string(k) + " (state " +
                          std::to_string(state) + ") is at " + text(t[state]) + " F, below 32 F; " +
                          field_is(v, heater_pressure_field(k)).text,
                      heater_pressure_field(k), state};
  }
  return std::nullopt;
}

// Failures in a property function or a turbine section (module STEAM): the first input, in
// the calculation's order, that the failing step cannot take.
std::optional<ErrorCause> steam_cause(std::span<const float> v, const PlantModel& partial,
                                      std::uint16_t operation) {
  const auto& p = partial.state_pressure;
  // The load: the condensate's saturation temperature.
  if (!(p[State::Condenser] > 0)) {
    return field_is(v, CONDENSER_PRESSURE);
  }
  // Step 1: the heaters' saturation temperatures, from heater 4 up.
  for (int k = HEATER_COUNT; k >= 1; --k) {
    if (p[k] < 0) {
      return field_is(v, heater_pressure_field(k));
    }
  }
  // Step 2: the main steam at the turbine inlet.
  if (partial.state_enthalpy[State::TurbineInlet] == 0) {
    if (!(p[State::TurbineInlet] > 0)) {
      return ErrorCause{"the turbine inlet pressure (state 20) is " + text(p[State::TurbineInlet]) +
                            " psia: field 2 (boiler outlet pressure) " + text(v[BOILER_PRESSURE]) +
                            " less field 5 (pressure drop) " + text(v[PRESSURE_DROP]),
                        BOILER_PRESSURE, State::TurbineInlet};
    }
    return ErrorCause{"the main steam at the turbine inlet (state 20) at " +
                          text(p[State::TurbineInlet]) + " psia, " +
                          field_is(v, BOILER_TEMPERATURE).text,
                      BOILER_TEMPERATURE, State::TurbineInlet};
  }
  // Step 4: the reheater outlet.
  if (partial.has_reheat() && partial.hot_reheat_enthalpy == 0) {
    if (v[HEATER_2_PRESSURE] == 0) {
      return ErrorCause{"reheat needs heater 2: field 13 is 0", HEATER_2_PRESSURE, 0};
    }
    return ErrorCause{"the reheater outlet at " + text(partial.hot_reheat_pressure) + " psia, " +
                          text(partial.hot_reheat_temperature) + " F",
                      HEATER_2_PRESSURE, 0};
  }
  // Steps 5 and 7: the first section whose exit the calculation has not written.
  for (int state = FIRST_SECTION; state <= LAST_SECTION; ++state) {
    const bool exists = state == State::Exhaust || p[state] != 0;
    if (exists && partial.state_enthalpy[state] == 0) return section_cause(partial, state);
  }
  // Step 9: the liquid enthalpies, then the boiler outlet.
  if ((operation & 0xFF00) == 0x0400) {
    if (auto cold = cold_liquid_cause(v, partial)) return cold;
  }
  if (partial.state_enthalpy[State::BoilerOutlet] == 0) {
    if (!(p[State::BoilerOutlet] > 0)) return field_is(v, BOILER_PRESSURE);
    return ErrorCause{"the main steam at the boiler outlet (state 17) at " +
                          text(p[State::BoilerOutlet]) + " psia, " +
                          field_is(v, BOILER_TEMPERATURE).text,
                      BOILER_TEMPERATURE, State::BoilerOutlet};
  }
  // Step 12: the open heater's shell.
  return ErrorCause{"the open heater 3 (state 3) at " + text(p[State::Heater3]) + " psia",
                    HEATER_3_PRESSURE, State::Heater3};
}

}  // namespace

std::optional<ErrorCause> find_error_cause(std::span<const float> field_value,
                                           const PlantModel& partial, const ErrorSite& site) {
  if (field_value.size() <= static_cast<std::size_t>(TEMPERATURE_LIMIT)) return std::nullopt;
  std::optional<ErrorCause> cause;
  if (site.module == Module::balance) cause = balance_cause(field_value, partial, site.operation);
  if (site.module == Module::steam) cause = steam_cause(field_value, partial, site.operation);
  if (cause || (site.module != Module::balance && site.module != Module::steam)) return cause;
  // A step the finder has no more to say about: the step itself, as the table of sites names it.
  if (const ErrorSiteEntry* entry = find_error_site(site)) {
    return ErrorCause{std::string("in ") + entry->operation, 0, 0};
  }
  return std::nullopt;
}

}  // namespace heatbal
