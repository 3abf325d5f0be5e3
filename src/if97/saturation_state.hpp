#pragma once
// Saturated liquid and vapour from the basic equations, without range checks. Internal.

#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"

namespace heatbal::if97::detail {

//! The saturation pressure at 623.15 K [MPa]: below it the saturated phases are those of
//! regions 1 and 2, above it those of region 3
double region3_saturation_pressure();

//! Saturated liquid at p [MPa], T = Tsat(p) [K], from region 1 or region 3
Properties saturated_liquid(double p, double T);
//! Saturated vapour at p [MPa], T = Tsat(p) [K], from region 2 or region 3
Properties saturated_vapour(double p, double T);
//! Both phases at p, T on the saturation line
Saturation saturation_state(double p, double T);

}  // namespace heatbal::if97::detail
