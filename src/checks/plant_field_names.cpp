/*
 * Turns field numbers into the names, units and message texts that the checks show to the user.
 * The texts are all built from one table indexed by field number.
 */
#include "checks/plant_field_names.hpp"

#include <array>

#include "heatbal/heat_balance.hpp"

namespace heatbal {
namespace {

// The position is the field number, so the order must not change. Entry 0 is the fallback for
// numbers out of range. A row left out at the end would leave null pointers, which the string
// building cannot take.
constexpr std::array<PlantFieldName, PLANT_FIELD_COUNT + 1> NAMES{{
    {"field", ""},
    {"boiler outlet temperature", "F"},
    {"boiler outlet pressure", "psia"},
    {"main steam flow", "lb/h"},
    {"boiler blowdown", ""},
    {"pressure drop", "psi"},
    {"boiler efficiency", ""},
    {"turbine efficiency", ""},
    {"generator efficiency", ""},
    {"condenser pressure", "inHg"},
    {"spare", ""},
    {"heater 1 pressure", "psia"},
    {"heater 1 leak-off", ""},
    {"heater 2 pressure", "psia"},
    {"heater 2 leak-off", ""},
    {"heater 3 pressure", "psia"},
    {"heater 3 leak-off", ""},
    {"heater 4 pressure", "psia"},
    {"heater 4 leak-off", ""},
    {"reheat", ""},
    {"heater temperature limit", "F"},
}};

}  // namespace

PlantFieldName plant_field_name(int field) {
  if (field < 1 || field > PLANT_FIELD_COUNT) return NAMES[0];
  return NAMES[static_cast<std::size_t>(field)];
}

std::string field_label(int field) {
  return "field " + std::to_string(field) + " (" + plant_field_name(field).name + ")";
}

// Takes the fields as filled from 1 without gaps: a count of 6 gives 7, a count of 9 gives 0.
int first_missing_plant_field(int field_count) {
  return field_count < LAST_REQUIRED_FIELD ? field_count + 1 : 0;
}

std::string missing_field_message(int field) {
  return field_label(field) + " is missing from the form";
}

}  // namespace heatbal
