/*
 * Picks the unit from the key's last dotted part alone, so heater.3.ttd and a bare ttd give the
 * same one.
 */
#include "study/plant_key_units.hpp"

namespace heatbal {

std::string plant_key_unit(std::string_view key, plant::UnitSystem units) {
  const bool us = units == plant::UnitSystem::us;
  const std::size_t dot = key.rfind('.');
  const std::string_view name = dot == std::string_view::npos ? key : key.substr(dot + 1);
  if (name == "temperature" || name == "heater_temperature_limit") return us ? "F" : "C";
  if (name == "ttd" || name == "dca") return us ? "F" : "K";
  if (name == "pressure_inhg") return "inHg";
  if (name == "pressure_drop") return us ? "psi" : "bar";
  if (name == "pressure" || name == "feed_pressure" || name == "condensate_pressure")
    return us ? "psia" : "bar";
  if (name == "flow") return us ? "lb/h" : "kg/s";
  if (name == "mechanical_loss" || name == "auxiliary_load") return "kW";
  if (name == "btu_per_kwh") return "Btu/kWh";
  // A name not listed above has an empty unit, so a new key with a unit needs its own line here.
  return {};
}

}  // namespace heatbal
