#pragma once
// The unit of a plant file key's value, as a person reads it beside the key.

#include <string>
#include <string_view>

#include "heatbal/plant/plant_description.hpp"

namespace heatbal {

// "F", "psia", "inHg", "lb/h", "kW" (US) or "C", "bar", "K", "kg/s", "kW" (SI) by the key's
// last part; empty for a fraction, a factor or a ratio.
std::string plant_key_unit(std::string_view key, plant::UnitSystem units);

}  // namespace heatbal
