#pragma once
// The two iterations of the turbine section, for the steam subsystem's own use and its tests.

#include "heatbal/calculation_context.hpp"

namespace heatbal {

// Pressure [psia] at which the isentropic line from (p1 [psia], t1 [F]) meets saturation: the
// root of saturation_margin(p1, t1, px), found from 1 psia.
float find_crossing_pressure(float p1, float t1, PropertyEvaluation evaluation);
float find_crossing_pressure(float p1, float t1);

// Temperature [F] at which steam at p2 [psia] has the enthalpy h2 [Btu/lb]: the root of
// enthalpy_residual(p2, t, h2), found from the start value t2.
float find_exit_temperature(float p2, float t2, float h2, PropertyEvaluation evaluation);
float find_exit_temperature(float p2, float t2, float h2);

}  // namespace heatbal
