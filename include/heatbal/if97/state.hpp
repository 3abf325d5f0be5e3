#pragma once
// States given by pressure and enthalpy or pressure and entropy, in every region including the
// wet-steam region. SI units throughout.

#include <optional>

#include "heatbal/if97/region.hpp"

namespace heatbal::if97 {

struct State {
  double pressure;         // p, MPa
  double temperature;      // T, K (the saturation temperature in the two-phase region)
  double enthalpy;         // h, kJ/kg
  double entropy;          // s, kJ/(kg K)
  double specific_volume;  // v, m3/kg
  // Vapour mass fraction: between 0 and 1 in the two-phase region, 0 for liquid and 1 for
  // vapour below the critical pressure; none at and above it, where there is no saturation.
  std::optional<double> quality;
  Region region;
};

//! State at p [MPa], h [kJ/kg]
State state_ph(double p, double h);
//! State at p [MPa], s [kJ/(kg K)]
State state_ps(double p, double s);

}  // namespace heatbal::if97
