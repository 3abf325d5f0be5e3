/*
 * Evaluates the water and steam fits one call at a time. Each function with an evaluation argument
 * prepares the logarithm, power factor or saturated state its formula needs, then hands that to a
 * shared formula helper. The turbine section calls several of the same helpers directly to reuse
 * one logarithm across properties, so a formula changed here instead of in the helper would make
 * the two disagree.
 */
#include "steam/steam_properties.hpp"

#include "steam/library_results.hpp"
#include "steam/property_fits.hpp"

namespace heatbal {

using namespace steam_fits;

float sat_temp(float p, PropertyEvaluation evaluation) {
  PressureLog log(p, SAT_TEMP_LOG, evaluation);
  return sat_temp_from_log(log);
}

float sat_vapor_enthalpy(float p, PropertyEvaluation evaluation) {
  PressureLog log(p, SAT_VAPOR_LOG, evaluation);
  return sat_vapor_enthalpy_from_log(log);
}

float sat_liquid_enthalpy(float p, PropertyEvaluation evaluation) {
  PressureLog log(p, SAT_LIQUID_LOG, evaluation);
  return sat_liquid_enthalpy_from_log(log);
}

float liquid_enthalpy(float t, PropertyEvaluation evaluation) {
  return liquid_enthalpy_at(t, evaluation);
}

float steam_enthalpy(float p, float t, PropertyEvaluation evaluation) {
  // One logarithm of p serves both the saturation temperature and the vapour enthalpy.
  const SaturatedVapor sat = saturated_vapor(p, STEAM_ENTHALPY_LOG, evaluation);
  SuperheatSpecificHeat cp(sat.temperature, t, STEAM_ENTHALPY_EXP, evaluation);
  return steam_enthalpy_at(sat, t, cp);
}

float superheat_isentropic_drop(float p1, float t1, float p2, PropertyEvaluation evaluation) {
  PressureFactor factor(p1, p2, SUPERHEAT_DROP_RATIO, SUPERHEAT_DROP_POWER, evaluation);
  return superheat_drop_from_factor(p1, t1, factor);
}

float wet_isentropic_drop(float p1, float p2, PropertyEvaluation evaluation) {
  PressureLog inlet_log(p1, WET_DROP_INLET_LOG, evaluation);
  PressureLog exit_log(p2, WET_DROP_EXIT_LOG, evaluation);
  // The four saturation values are narrowed to float before they are combined; holding them in a
  // wider type could change the returned bits.
  const float ts1 = sat_temp_from_log(inlet_log);
  const float ts2 = sat_temp_from_log(exit_log);
  const float hg1 = sat_vapor_enthalpy_from_log(inlet_log);
  const float hf2 = sat_liquid_enthalpy_from_log(exit_log);
  return wet_drop_from(ts1, hg1, ts2, hf2);
}

// Positive where the isentropic end temperature lies below saturation, so the line is already wet
// at p2; the crossing-pressure iteration varies p2 until this reaches zero.
float saturation_margin(float p1, float t1, float p2, PropertyEvaluation evaluation) {
  PressureLog exit_log(p2, MARGIN_LOG, evaluation);
  const float ts2 = sat_temp_from_log(exit_log);
  PressureFactor factor(p1, p2, MARGIN_RATIO, MARGIN_POWER, evaluation);
  return saturation_margin_from(ts2, t1, factor);
}

float enthalpy_residual(float p, float t, float h, PropertyEvaluation evaluation) {
  // Saturation at p is recomputed on every call, whereas the exit-temperature iteration forms it
  // once and calls enthalpy_residual_at directly.
  return enthalpy_residual_at(saturated_vapor(p, RESIDUAL_LOG, evaluation), t, h, evaluation);
}

// The overloads from here on look up the default evaluation at each call and add no arithmetic.
float sat_temp(float p) {
  return sat_temp(p, default_property_evaluation());
}
float sat_vapor_enthalpy(float p) {
  return sat_vapor_enthalpy(p, default_property_evaluation());
}
float sat_liquid_enthalpy(float p) {
  return sat_liquid_enthalpy(p, default_property_evaluation());
}
float liquid_enthalpy(float t) {
  return liquid_enthalpy(t, default_property_evaluation());
}
float steam_enthalpy(float p, float t) {
  return steam_enthalpy(p, t, default_property_evaluation());
}
float superheat_isentropic_drop(float p1, float t1, float p2) {
  return superheat_isentropic_drop(p1, t1, p2, default_property_evaluation());
}
float wet_isentropic_drop(float p1, float p2) {
  return wet_isentropic_drop(p1, p2, default_property_evaluation());
}
float saturation_margin(float p1, float t1, float p2) {
  return saturation_margin(p1, t1, p2, default_property_evaluation());
}
float enthalpy_residual(float p, float t, float h) {
  return enthalpy_residual(p, t, h, default_property_evaluation());
}

}  // namespace heatbal
