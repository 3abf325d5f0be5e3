// The table of rules over the plant's fields.

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>

#include "checks/number_text.hpp"
#include "checks/plant_field_names.hpp"
#include "checks/plausibility_rules.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/plant_fields.hpp"
#include "heatbal/run_time_error.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {
namespace {

// The field values the rules look at; values[k] is field k.
struct FieldValues {
  std::span<const float> values;
  float operator[](int field) const { return values[static_cast<std::size_t>(field)]; }
};

// A rule gives the expectation when the field's value does not meet it, nothing when it does.
using Expectation = std::optional<std::string>;
using RuleCheck = Expectation (*)(const FieldValues& v, int field);

struct FieldRule {
  int field;
  RuleCheck check;
};

// Inches of mercury to psia, as the plant inputs convert the condenser pressure.
constexpr float PSIA_PER_INCH_HG = 0.49115f;
// Extraction pressure at the turbine over heater shell pressure.
constexpr float EXTRACTION_PRESSURE_FACTOR = 1.075f;
// Reheater outlet pressure over heater 2's pressure (0.9 times its extraction pressure).
constexpr float REHEAT_OVER_HEATER_2 = 0.9f;
// The largest share of the main steam flow sensible for the blowdown and for one leak-off.
constexpr float LARGEST_BLOWDOWN = 0.1f;
constexpr float LARGEST_LEAKOFF = 0.05f;
// The largest pressure drop from boiler to turbine, as a share of the boiler pressure.
constexpr float LARGEST_DROP_SHARE = 0.25f;

std::string text(float value) {
  return shortest_float_text(value);
}

// " (88 looks like a per cent)" for a fraction typed as a per cent: a value above 1 and at
// least `least_per_cent`, up to 100.
std::string per_cent_hint(float value, float least_per_cent) {
  if (value > 1 && value >= least_per_cent && value <= 100) {
    return " (" + text(value) + " looks like a per cent)";
  }
  return {};
}

// An efficiency given in per cent is at least this many per cent; a small fraction (a
// blowdown of 1 per cent) may be any number above 1.
constexpr float LEAST_EFFICIENCY_PER_CENT = 10;
constexpr float LEAST_FRACTION_PER_CENT = 1;

Expectation positive(const FieldValues& v, int field) {
  if (v[field] > 0) return std::nullopt;
  const std::string unit = plant_field_name(field).unit;
  return "more than 0" + (unit.empty() ? "" : " " + unit);
}

Expectation efficiency(const FieldValues& v, int field) {
  if (v[field] > 0 && v[field] <= 1) return std::nullopt;
  return "0 to 1" + per_cent_hint(v[field], LEAST_EFFICIENCY_PER_CENT);
}

Expectation fraction_up_to(float largest, float value) {
  if (value >= 0 && value <= largest) return std::nullopt;
  return "0 to " + text(largest) + per_cent_hint(value, LEAST_FRACTION_PER_CENT);
}

Expectation blowdown(const FieldValues& v, int field) {
  return fraction_up_to(LARGEST_BLOWDOWN, v[field]);
}

Expectation leakoff(const FieldValues& v, int field) {
  return fraction_up_to(LARGEST_LEAKOFF, v[field]);
}

Expectation superheated_main_steam(const FieldValues& v, int field) {
  const float pressure = v[BOILER_PRESSURE];
  if (!(pressure > 0)) return std::nullopt;  // the pressure's own rule tells
  float saturation = 0;
  try {
    saturation = sat_temp(pressure);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
  if (v[field] > saturation) return std::nullopt;
  return "above the saturation temperature " + text(saturation) + " F at " + text(pressure) +
         " psia (superheated steam)";
}

Expectation pressure_drop(const FieldValues& v, int field) {
  const float boiler = v[BOILER_PRESSURE];
  if (!(boiler > 0)) return std::nullopt;
  const float largest = LARGEST_DROP_SHARE * boiler;
  if (v[field] >= 0 && v[field] <= largest) return std::nullopt;
  return "0 to " + text(largest) + " psi (a quarter of the boiler outlet pressure)";
}

// The heater whose pressure field this is.
int heater_of_pressure_field(int field) {
  return (field - HEATER_1_PRESSURE) / 2 + 1;
}

Expectation heater_pressure(const FieldValues& v, int field) {
  const float pressure = v[field];
  if (pressure == 0) return std::nullopt;  // no heater
  if (pressure < 0) return std::string("0 (no heater) or more than 0 psia");
  const int heater = heater_of_pressure_field(field);
  // The nearest heater in service above this one.
  for (int above = heater - 1; above >= 1; --above) {
    const float above_pressure = v[heater_pressure_field(above)];
    if (above_pressure == 0) continue;
    if (!(pressure < above_pressure)) {
      return "below heater " + std::to_string(above) + "'s " + text(above_pressure) +
             " psia (pressures fall from heater 1 to heater 4)";
    }
    break;
  }
  const float condenser = v[CONDENSER_PRESSURE] * PSIA_PER_INCH_HG;
  const float inlet = v[BOILER_PRESSURE] - v[PRESSURE_DROP];
  const float highest = inlet / EXTRACTION_PRESSURE_FACTOR;
  if (condenser > 0 && inlet > 0 && !(pressure > condenser && pressure < highest)) {
    return "between " + text(condenser) + " and " + text(highest) +
           " psia (the condenser's pressure and the turbine inlet's over the extraction line "
           "loss)";
  }
  const float heater_2 = v[HEATER_2_PRESSURE];
  if (v[REHEAT] == 1 && heater >= 3 && heater_2 > 0) {
    const float reheater = REHEAT_OVER_HEATER_2 * heater_2;
    if (!(pressure < reheater)) {
      return "below " + text(reheater) + " psia (the reheater outlet, 0.9 times heater 2's)";
    }
  }
  return std::nullopt;
}

Expectation reheat_with_heater_2(const FieldValues& v, int field) {
  if (v[field] != 1 || v[HEATER_2_PRESSURE] != 0) return std::nullopt;
  return std::string(
      "heater 2 in service (field 13 is 0; heater 2's pressure sets the reheat pressure)");
}

Expectation temperature_limit(const FieldValues& v, int field) {
  if (v[field] >= 0) return std::nullopt;
  return std::string("0 (no limit) or more than 0 F");
}

constexpr std::array<FieldRule, 19> FIELD_RULES{{
    {BOILER_TEMPERATURE, superheated_main_steam},
    {BOILER_PRESSURE, positive},
    {MAIN_STEAM_FLOW, positive},
    {BLOWDOWN, blowdown},
    {PRESSURE_DROP, pressure_drop},
    {BOILER_EFFICIENCY, efficiency},
    {TURBINE_EFFICIENCY, efficiency},
    {GENERATOR_EFFICIENCY, efficiency},
    {CONDENSER_PRESSURE, positive},
    {HEATER_1_PRESSURE, heater_pressure},
    {HEATER_1_LEAKOFF, leakoff},
    {HEATER_2_PRESSURE, heater_pressure},
    {HEATER_2_LEAKOFF, leakoff},
    {HEATER_3_PRESSURE, heater_pressure},
    {HEATER_3_LEAKOFF, leakoff},
    {HEATER_4_PRESSURE, heater_pressure},
    {HEATER_4_LEAKOFF, leakoff},
    {REHEAT, reheat_with_heater_2},
    {TEMPERATURE_LIMIT, temperature_limit},
}};

}  // namespace

std::vector<PlausibilityWarning> check_plant_fields(std::span<const float> field_value) {
  const FieldValues values{field_value};
  std::vector<PlausibilityWarning> warnings;
  for (const FieldRule& rule : FIELD_RULES) {
    const Expectation expected = rule.check(values, rule.field);
    if (!expected) continue;
    const std::string unit = plant_field_name(rule.field).unit;
    std::string message = field_label(rule.field) + " is " + text(values[rule.field]);
    if (!unit.empty()) message += " " + unit;
    warnings.push_back({rule.field, 0, message + "; expected " + *expected});
  }
  return warnings;
}

PlausibilityWarning stopped_number_warning(int field, float value, std::string_view text) {
  return {field, 0,
          field_label(field) + " reads as " + shortest_float_text(value) + " from '" +
              std::string(text) + "': the number stops before the text does"};
}

void add_stopped_number_warnings(std::vector<PlausibilityWarning>& warnings,
                                 std::vector<PlausibilityWarning> stopped) {
  if (stopped.empty()) return;
  warnings.insert(warnings.end(), std::make_move_iterator(stopped.begin()),
                  std::make_move_iterator(stopped.end()));
  std::stable_sort(
      warnings.begin(), warnings.end(),
      [](const PlausibilityWarning& a, const PlausibilityWarning& b) { return a.field < b.field; });
}

}  // namespace heatbal
