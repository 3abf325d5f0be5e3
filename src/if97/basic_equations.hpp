#pragma once
// The basic equations of regions 1, 2 and 3 as derivatives of their dimensionless free
// energies, and the properties that follow from them. Internal: no range checks, SI units.

#include "heatbal/if97/properties.hpp"

namespace heatbal::if97::detail {

// The dimensionless Gibbs free energy gamma(pi, tau) = g / (R T) of region 1 or 2 and its
// partial derivatives.
struct GibbsDerivatives {
  double pi, tau;  // the reduced pressure and inverse temperature of the region
  double g;        // gamma
  double g_pi, g_pipi;
  double g_tau, g_tautau;
  double g_pitau;
};

//! gamma of region 1 at p [MPa], T [K] and its derivatives
GibbsDerivatives region1_gibbs(double p, double T);
//! gamma of region 2 (ideal-gas plus residual part) at p [MPa], T [K] and its derivatives
GibbsDerivatives region2_gibbs(double p, double T);

//! Properties of the state (p [MPa], T [K]) from the Gibbs free energy of its region
Properties gibbs_properties(const GibbsDerivatives& d, double p, double T, Region region);

//! dv/dT at constant p [m3/(kg K)] of the state (p [MPa], T [K]) from its Gibbs free energy
double gibbs_volume_slope(const GibbsDerivatives& d, double p);

//! Enthalpy of region 1 or 2 at p, T -> kJ/kg; and the entropy -> kJ/(kg K)
double region1_enthalpy(double p, double T);
double region2_enthalpy(double p, double T);
double region1_entropy(double p, double T);
double region2_entropy(double p, double T);

// The dimensionless Helmholtz free energy phi(delta, tau) = f / (R T) of region 3 and its
// partial derivatives.
struct HelmholtzDerivatives {
  double delta, tau;  // rho / rhoc and Tc / T
  double f;           // phi
  double f_delta, f_deltadelta;
  double f_tau, f_tautau;
  double f_deltatau;
};

//! phi of region 3 at rho [kg/m3], T [K] and its derivatives
HelmholtzDerivatives region3_helmholtz(double rho, double T);
//! Properties of region 3 at rho [kg/m3], T [K]
Properties region3_properties(double rho, double T);

// The side of the saturation line a region 3 density is sought on. Above the critical
// temperature either side finds the one density there is.
enum class DensitySide { liquid, vapour };

//! Density [kg/m3] at which region 3 gives p [MPa] at T [K], on the given side
double region3_density(double p, double T, DensitySide side);
//! The side of the saturation line the single-phase state (p, T) lies on
DensitySide density_side(double p, double T);

}  // namespace heatbal::if97::detail
