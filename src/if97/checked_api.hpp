#pragma once
// The property functions with their range checks, for both public unit layers: each takes SI
// values and reports a state out of range in the caller's units. Internal.

#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"
#include "heatbal/if97/state.hpp"
#include "range_check.hpp"
#include "saturation_memo.hpp"

namespace heatbal::if97::detail {

double checked_saturation_pressure(double T, Units units);
double checked_saturation_temperature(double p, Units units);
Saturation checked_saturation_at_pressure(double p, Units units, SaturationMemo* memo = nullptr);
Saturation checked_saturation_at_temperature(double T, Units units);
double checked_saturated_liquid_enthalpy(double T, Units units);

Properties checked_properties_pt(double p, double T, Units units);
// With a memo, the saturated phases at p are taken from it (the same doubles, computed once).
State checked_state_ph(double p, double h, Units units, SaturationMemo* memo = nullptr);
State checked_state_ps(double p, double s, Units units, SaturationMemo* memo = nullptr);

}  // namespace heatbal::if97::detail
