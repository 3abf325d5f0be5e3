#pragma once
// Boundary lines of IAPWS-IF97 between regions and sub-regions. SI units: p in MPa, T in K,
// h in kJ/kg. Each function throws RangeError outside the stretch of its line.

namespace heatbal::if97 {

//! Pressure on the boundary B23 between regions 2 and 3 at T [K, 623.15 to 863.15] -> MPa
double b23_pressure(double T);
//! Temperature on B23 at p [MPa, 16.529 to 100] -> K
double b23_temperature(double p);
//! Pressure on the boundary B2bc between sub-regions 2b and 2c at h [kJ/kg] -> MPa
double b2bc_pressure(double h);
//! Enthalpy on B2bc at p [MPa, up to 100] -> kJ/kg
double b2bc_enthalpy(double p);

}  // namespace heatbal::if97
