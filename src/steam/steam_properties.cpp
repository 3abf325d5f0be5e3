#include "steam/steam_properties.hpp"

#include "steam/property_fits.hpp"

namespace heatbal {

using namespace steam_fits;

float sat_temp(float p) {
  return sat_temp_from_log(log_pressure(p, SAT_TEMP_LOG));
}

float sat_vapor_enthalpy(float p) {
  return sat_vapor_enthalpy_from_log(p, log_pressure(p, SAT_VAPOR_LOG));
}

float sat_liquid_enthalpy(float p) {
  return sat_liquid_enthalpy_from_log(p, log_pressure(p, SAT_LIQUID_LOG));
}

float liquid_enthalpy(float t) {
  const ext rise = ext(t) - 32;
  const ext value = rise + checked_pow(rise / lit(234.6f), lit(4.325f), at(LIQUID_POWER));
  return store(value, at(LIQUID_RESULT));
}

float steam_enthalpy(float p, float t) {
  const SaturatedVapor sat = saturated_vapor(p, STEAM_ENTHALPY_LOG);
  const ext cp = superheat_specific_heat(sat.temperature, t, STEAM_ENTHALPY_EXP);
  const ext value = ext(sat.enthalpy) + (ext(t) - ext(sat.temperature)) * cp;
  return store(value, at(STEAM_ENTHALPY_RESULT));
}

float superheat_isentropic_drop(float p1, float t1, float p2) {
  const ext factor = isentropic_pressure_factor(p1, p2, SUPERHEAT_DROP_RATIO, SUPERHEAT_DROP_POWER);
  return superheat_drop_from_factor(p1, t1, factor);
}

float wet_isentropic_drop(float p1, float p2) {
  const ext inlet_log = log_pressure(p1, WET_DROP_INLET_LOG);
  const ext exit_log = log_pressure(p2, WET_DROP_EXIT_LOG);
  const float ts1 = sat_temp_from_log(inlet_log);
  const float ts2 = sat_temp_from_log(exit_log);
  const float hg1 = sat_vapor_enthalpy_from_log(p1, inlet_log);
  const float hf2 = sat_liquid_enthalpy_from_log(p2, exit_log);
  return wet_drop_from(ts1, hg1, ts2, hf2);
}

float saturation_margin(float p1, float t1, float p2) {
  const float ts2 = sat_temp_from_log(log_pressure(p2, MARGIN_LOG));
  const ext factor = isentropic_pressure_factor(p1, p2, MARGIN_RATIO, MARGIN_POWER);
  const ext value = ext(ts2) + 460 - (ext(t1) + 460) * factor;
  return store(value, at(MARGIN_RESULT));
}

float enthalpy_residual(float p, float t, float h) {
  return enthalpy_residual_at(saturated_vapor(p, RESIDUAL_LOG), t, h);
}

}  // namespace heatbal
