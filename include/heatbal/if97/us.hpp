#pragma once
// IAPWS-IF97 in the US customary units of heatbal: pressure psia, temperature F, enthalpy
// Btu/lb, entropy Btu/(lb R), specific volume ft3/lb. The values are those of the SI functions,
// converted exactly (us_units.hpp); range errors name the state in these units.
//
// The reference state is IF97's: saturated liquid at the triple point has u = 0 and s = 0, so
// liquid water at 32 F has h = -0.01788 Btu/lb where the fits of heatbal have 0.

#include <optional>

#include "heatbal/if97/region.hpp"

namespace heatbal::if97::us {

// Properties of a single-phase state.
struct Properties {
  double pressure;         // psia
  double temperature;      // F
  double enthalpy;         // Btu/lb
  double entropy;          // Btu/(lb R)
  double specific_volume;  // ft3/lb
  Region region;
};

// A state given by pressure and enthalpy or entropy, possibly wet.
struct State {
  double pressure;         // psia
  double temperature;      // F, the saturation temperature when wet
  double enthalpy;         // Btu/lb
  double entropy;          // Btu/(lb R)
  double specific_volume;  // ft3/lb
  // Vapour mass fraction: 0 to 1 when wet, 0 for liquid and 1 for vapour below the critical
  // pressure; none at and above it.
  std::optional<double> quality;
  Region region;
};

// Saturated liquid (f) and vapour (g).
struct Saturation {
  double pressure;     // psia
  double temperature;  // F
  double hf, hg;       // Btu/lb
  double sf, sg;       // Btu/(lb R)
  double vf, vg;       // ft3/lb
};

//! Properties at p [psia], t [F]
Properties properties_pt(double p, double t);
//! Enthalpy at p [psia], t [F] -> Btu/lb
double enthalpy_pt(double p, double t);
//! Entropy at p [psia], t [F] -> Btu/(lb R)
double entropy_pt(double p, double t);

//! State at p [psia], h [Btu/lb]
State state_ph(double p, double h);
//! State at p [psia], s [Btu/(lb R)]
State state_ps(double p, double s);

//! Saturation temperature at p [psia] -> F
double saturation_temperature(double p);
//! Saturation pressure at t [F] -> psia
double saturation_pressure(double t);
//! Saturated liquid and vapour at p [psia]
Saturation saturation_at_pressure(double p);
//! Saturated liquid and vapour at t [F]
Saturation saturation_at_temperature(double t);
//! Enthalpy of saturated liquid at t [F] -> Btu/lb
double saturated_liquid_enthalpy(double t);

}  // namespace heatbal::if97::us
