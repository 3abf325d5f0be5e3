#pragma once
// The saturation equations of region 4 without range checks. Internal; SI units.

namespace heatbal::if97::detail {

//! Saturation pressure at T [K] -> MPa (the basic saturation equation)
double psat_equation(double T);
//! Saturation temperature at p [MPa] -> K (its backward form)
double tsat_equation(double p);

}  // namespace heatbal::if97::detail
