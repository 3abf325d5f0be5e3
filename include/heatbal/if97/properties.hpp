#pragma once
// Properties of single-phase water and steam from IAPWS-IF97, given pressure and temperature,
// and the basic equations of regions 1, 2 and 3 on their own. SI units throughout.

#include "heatbal/if97/region.hpp"

namespace heatbal::if97 {

// The properties of one single-phase state.
struct Properties {
  double pressure;                // p, MPa
  double temperature;             // T, K
  double specific_volume;         // v, m3/kg
  double enthalpy;                // h, kJ/kg
  double entropy;                 // s, kJ/(kg K)
  double internal_energy;         // u, kJ/kg
  double isobaric_heat_capacity;  // cp, kJ/(kg K)
  double speed_of_sound;          // w, m/s
  Region region;
};

//! Properties at p [MPa], T [K] in the region the state lies in
Properties properties_pt(double p, double T);

//! The basic equation of region 1 at p [MPa], T [K]; the state need not lie in region 1
Properties region1(double p, double T);
//! The basic equation of region 2 at p [MPa], T [K]; the state need not lie in region 2
Properties region2(double p, double T);
//! The basic equation of region 3 at density rho [kg/m3], T [K]; gives the pressure
Properties region3(double rho, double T);
//! Density of region 3 at p [MPa], T [K] from its basic equation, on the side of the
//! saturation line the state lies -> kg/m3
double region3_density(double p, double T);

}  // namespace heatbal::if97
