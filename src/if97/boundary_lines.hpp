#pragma once
// The B23 and B2bc boundary equations without range checks. Internal; SI units.

namespace heatbal::if97::detail {

//! Pressure on B23 at T [K] -> MPa
double b23_pressure_equation(double T);
//! Temperature on B23 at p [MPa] -> K
double b23_temperature_equation(double p);
//! Pressure on B2bc at h [kJ/kg] -> MPa
double b2bc_pressure_equation(double h);
//! Enthalpy on B2bc at p [MPa] -> kJ/kg; defined from b2bc_lowest_pressure() on
double b2bc_enthalpy_equation(double p);
//! The pressure at the vertex of the B2bc parabola, below which hB2bc(p) is not defined [MPa]
double b2bc_lowest_pressure();

}  // namespace heatbal::if97::detail
