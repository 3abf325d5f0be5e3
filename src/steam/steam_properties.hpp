#pragma once
// Curve fits for water and steam in US customary units: pressure psia, temperature F,
// enthalpy Btu/lb. Pure functions of single-precision values; each formula's value is the
// formula evaluated in extended precision and rounded once on return. The fast evaluation
// reaches the same float in double precision wherever it can prove it (see fast_math.hpp); the
// functions without an evaluation argument use the build's default.
//
// Cost in calls of the extended mathematical library, for budgeting a heat balance (the fast
// evaluation makes the same calls in double, and the extended ones only on a fallback):
// sat_temp, sat_vapor_enthalpy, sat_liquid_enthalpy: 1 logl each; liquid_enthalpy: 1 powl;
// steam_enthalpy, enthalpy_residual: 1 logl + 1 expl; superheat_isentropic_drop: 1 powl;
// wet_isentropic_drop: 2 logl; saturation_margin: 1 logl + 1 powl.

#include "heatbal/calculation_context.hpp"

namespace heatbal {

//! Saturation temperature at p [psia] -> F
float sat_temp(float p);
//! Enthalpy of saturated vapour at p [psia] -> Btu/lb
float sat_vapor_enthalpy(float p);
//! Enthalpy of saturated liquid at p [psia] -> Btu/lb
float sat_liquid_enthalpy(float p);
//! Enthalpy of liquid water at t [F] -> Btu/lb
float liquid_enthalpy(float t);
//! Enthalpy of steam at p [psia], t [F] -> Btu/lb
float steam_enthalpy(float p, float t);
//! Isentropic drop of superheated steam from (p1 [psia], t1 [F]) to p2 [psia] -> Btu/lb
float superheat_isentropic_drop(float p1, float t1, float p2);
//! Isentropic drop from saturated vapour at p1 [psia] to p2 [psia] -> Btu/lb
float wet_isentropic_drop(float p1, float p2);
//! Saturation temperature at p2 less the isentropic end temperature from (p1, t1) at p2 -> F
float saturation_margin(float p1, float t1, float p2);
//! steam_enthalpy(p, t) - h, evaluated as one expression -> Btu/lb
float enthalpy_residual(float p, float t, float h);

// The same with the evaluation chosen.
float sat_temp(float p, PropertyEvaluation evaluation);
float sat_vapor_enthalpy(float p, PropertyEvaluation evaluation);
float sat_liquid_enthalpy(float p, PropertyEvaluation evaluation);
float liquid_enthalpy(float t, PropertyEvaluation evaluation);
float steam_enthalpy(float p, float t, PropertyEvaluation evaluation);
float superheat_isentropic_drop(float p1, float t1, float p2, PropertyEvaluation evaluation);
float wet_isentropic_drop(float p1, float p2, PropertyEvaluation evaluation);
float saturation_margin(float p1, float t1, float p2, PropertyEvaluation evaluation);
float enthalpy_residual(float p, float t, float h, PropertyEvaluation evaluation);

}  // namespace heatbal
