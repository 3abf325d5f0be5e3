#pragma once
// Plausibility rules: what a real plant's data and a sound balance look like. A calculation
// takes any numbers; these rules tell the user when the numbers given, or the results, cannot
// belong to a real plant (an efficiency typed as a per cent, heaters in the wrong order, a
// negative extraction flow). Pure functions over the field values and the balance.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "heatbal/plant_model.hpp"

namespace heatbal {

struct If97Balance;

// One rule that does not hold.
struct PlausibilityWarning {
  int field = 0;     // the field a rule over the plant data names (1..20); 0 for the result's
  int state = 0;     // the state a rule over the result names; 0 when it names none
  std::string text;  // "field 7 (turbine efficiency) is 1.5; expected 0 to 1"
};

// The rules over the plant's fields, in field order: field_value[k] is field k (entry 0
// unused, at least 21 entries).
std::vector<PlausibilityWarning> check_plant_fields(std::span<const float> field_value);

// The warning for a field whose number stops before its text does (the read-back took `value`
// from `text`, "480,000"): "field 3 (main steam flow) reads as 480 from '480,000': the number
// stops before the text does".
PlausibilityWarning stopped_number_warning(int field, float value, std::string_view text);

// Adds such warnings to the warnings of the rules over the fields, keeping field order.
void add_stopped_number_warnings(std::vector<PlausibilityWarning>& warnings,
                                 std::vector<PlausibilityWarning> stopped);

// The rules over a calculated balance: extraction, exhaust flows and section powers positive,
// qualities within 0 and 1, each heater's energy balance closing, and a heat rate a plant can
// have.
std::vector<PlausibilityWarning> check_balance_result(const PlantModel& plant);
// The same rules over a balance computed with IF97 properties, with IF97's saturated vapour at
// heater 3's shell.
std::vector<PlausibilityWarning> check_balance_result(const If97Balance& plant);

}  // namespace heatbal
