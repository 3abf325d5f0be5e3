// Properties from the Gibbs free energy of regions 1 and 2 (IAPWS R7-97(2012), Tables 3, 12).

#include <cmath>

#include "basic_equations.hpp"
#include "heatbal/if97/constants.hpp"

namespace heatbal::if97::detail {

Properties gibbs_properties(const GibbsDerivatives& d, double p, double T, Region region) {
  const double RT = GAS_CONSTANT * T;  // kJ/kg
  const double tau_g_tau = d.tau * d.g_tau;
  const double pi_g_pi = d.pi * d.g_pi;
  // (R T / p) has the unit kJ/(kg MPa) = 1e-3 m3/kg.
  const double v = RT / p * pi_g_pi * 1e-3;
  const double cp = -GAS_CONSTANT * d.tau * d.tau * d.g_tautau;
  const double cross = d.g_pi - d.tau * d.g_pitau;
  // w^2 in m2/s2: R T in kJ/kg times 1e3.
  const double w_squared =
      RT * 1e3 * d.g_pi * d.g_pi / (cross * cross / (d.tau * d.tau * d.g_tautau) - d.g_pipi);
  return Properties{
      .pressure = p,
      .temperature = T,
      .specific_volume = v,
      .enthalpy = RT * tau_g_tau,
      .entropy = GAS_CONSTANT * (tau_g_tau - d.g),
      .internal_energy = RT * (tau_g_tau - pi_g_pi),
      .isobaric_heat_capacity = cp,
      .speed_of_sound = std::sqrt(w_squared),
      .region = region,
  };
}

double gibbs_volume_slope(const GibbsDerivatives& d, double p) {
  // v = (R T / p) pi gamma_pi; d(T gamma_pi)/dT = gamma_pi - tau gamma_pitau.
  return GAS_CONSTANT / p * d.pi * (d.g_pi - d.tau * d.g_pitau) * 1e-3;
}

}  // namespace heatbal::if97::detail
