#pragma once
// The backward equations T(p, h) and T(p, s) of regions 1 and 2 as the release gives them,
// without refinement (state_ph and state_ps refine them on the basic equations). SI units:
// p in MPa, h in kJ/kg, s in kJ/(kg K), T in K. No range checks: the caller chooses the
// equation for the state.

namespace heatbal::if97 {

//! Region 1: T(p, h) -> K
double region1_temperature_ph(double p, double h);
//! Region 1: T(p, s) -> K
double region1_temperature_ps(double p, double s);

//! Sub-regions 2a, 2b, 2c: T(p, h) -> K
double region2a_temperature_ph(double p, double h);
double region2b_temperature_ph(double p, double h);
double region2c_temperature_ph(double p, double h);
//! Sub-regions 2a, 2b, 2c: T(p, s) -> K
double region2a_temperature_ps(double p, double s);
double region2b_temperature_ps(double p, double s);
double region2c_temperature_ps(double p, double s);

//! Region 2, the sub-region chosen by the release's rules: T(p, h) -> K
double region2_temperature_ph(double p, double h);
//! Region 2, the sub-region chosen by the release's rules: T(p, s) -> K
double region2_temperature_ps(double p, double s);

}  // namespace heatbal::if97
