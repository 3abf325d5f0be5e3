#pragma once
// What each plant field is, in words and units, for messages that name a field.

#include <string>

namespace heatbal {

struct PlantFieldName {
  const char* name;  // "condenser pressure"
  const char* unit;  // "inHg"; empty for a fraction or a flag
};

// Fields 1 to 20 (PLANT_FIELD_COUNT); any other number gets "field" and no unit.
PlantFieldName plant_field_name(int field);

// "field 9 (condenser pressure)".
std::string field_label(int field);

// Fields 1 to 9 describe every plant (no plant has them 0); fields 10 to 20 may be 0.
inline constexpr int LAST_REQUIRED_FIELD = 9;

// The first of fields 1 to 9 that a form with `field_count` fields lacks, or 0 when it has
// them all.
int first_missing_plant_field(int field_count);

// "field 9 (condenser pressure) is missing from the form".
std::string missing_field_message(int field);

}  // namespace heatbal
