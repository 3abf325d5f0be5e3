#pragma once
// The saturation line of IAPWS-IF97 (region 4) and the saturated liquid and vapour on it,
// from 273.15 K (611.2 Pa) to the critical point. SI units throughout. Above the critical
// point there is no saturation: asking for it throws RangeError.

namespace heatbal::if97 {

//! Saturation pressure at T [K] -> MPa
double saturation_pressure(double T);
//! Saturation temperature at p [MPa] -> K
double saturation_temperature(double p);

// Saturated liquid (f) and vapour (g) at one point of the saturation line.
struct Saturation {
  double pressure;     // MPa
  double temperature;  // K
  double hf, hg;       // enthalpy, kJ/kg
  double sf, sg;       // entropy, kJ/(kg K)
  double vf, vg;       // specific volume, m3/kg
};

//! Saturated liquid and vapour at p [MPa]
Saturation saturation_at_pressure(double p);
//! Saturated liquid and vapour at T [K]
Saturation saturation_at_temperature(double T);
//! Saturated liquid alone at T [K]: its enthalpy [kJ/kg], at half the cost of both phases
double saturated_liquid_enthalpy(double T);

}  // namespace heatbal::if97
