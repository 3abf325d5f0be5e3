#pragma once
// Which region a state lies in, without the public functions' error wrapping. Internal.

#include <optional>

#include "heatbal/if97/region.hpp"
#include "heatbal/if97/saturation.hpp"
#include "range_check.hpp"
#include "saturation_memo.hpp"

namespace heatbal::if97::detail {

// The property that, with the pressure, gives a state.
enum class Variable { enthalpy, entropy };

// Where a state given by p and h or s lies, with the saturated phases at p where telling the
// region needed both of them (two_phase, and region 3 below the critical pressure).
struct Location {
  Region region;
  std::optional<Saturation> saturation;
};

//! Region of (p, T), both within the range: liquid, vapour or near_critical
Region region_pt_unchecked(double p, double T);
//! Region of the state given by p and h or s. Throws RangeError for a pressure out of range or
//! a value that is not a number, but does not check the value against the range at p: a
//! liquid or vapour state may lie beyond it (see check_range_end). The saturated phases at p
//! come from `memo` where one is given.
Location locate(double p, double value, Variable variable, Units units,
                SaturationMemo* memo = nullptr);
//! Throws RangeError for a value beyond the range at p, on the side of its region
void check_range_end(double p, double value, Variable variable, Units units, Region region);
//! locate, then check_range_end
Location locate_in_range(double p, double value, Variable variable, Units units);

}  // namespace heatbal::if97::detail
