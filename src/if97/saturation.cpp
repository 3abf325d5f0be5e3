// The saturation line and the saturated phases on it.

#include "heatbal/if97/saturation.hpp"

#include "basic_equations.hpp"
#include "checked_api.hpp"
#include "heatbal/if97/constants.hpp"
#include "range_check.hpp"
#include "saturation_line.hpp"
#include "saturation_memo.hpp"
#include "saturation_state.hpp"

namespace heatbal::if97 {

namespace detail {

// Gives the saturation pressure or temperature and the properties of both phases on the line. The
// public functions at the end call the checked ones with SI units; those test the range first and
// then evaluate equations that check nothing themselves. The pressure at 623.15 K decides whether
// the phases come from regions 1 and 2 or from region 3.
double region3_saturation_pressure() {
  return psat_equation(REGION_13_TEMPERATURE);
}

Properties saturated_liquid(double p, double T) {
  // The limit itself belongs to region 1: T = 623.15 K gives through psat_equation the very double
  // compared here, so <= holds.
  if (p <= region3_saturation_pressure()) {
    return gibbs_properties(region1_gibbs(p, T), p, T, Region::liquid);
  }
  return region3_properties(region3_density(p, T, DensitySide::liquid), T);
}

Properties saturated_vapour(double p, double T) {
  if (p <= region3_saturation_pressure()) {
    return gibbs_properties(region2_gibbs(p, T), p, T, Region::vapour);
  }
  // Both phases share p and T, so only the side tells region3_density which of the two densities
  // is wanted.
  return region3_properties(region3_density(p, T, DensitySide::vapour), T);
}

Saturation saturation_state(double p, double T) {
  const Properties liquid = saturated_liquid(p, T);
  const Properties vapour = saturated_vapour(p, T);
  return Saturation{
      .pressure = p,
      .temperature = T,
      .hf = liquid.enthalpy,
      .hg = vapour.enthalpy,
      .sf = liquid.entropy,
      .sg = vapour.entropy,
      .vf = liquid.specific_volume,
      .vg = vapour.specific_volume,
  };
}

double checked_saturation_pressure(double T, Units units) {
  check_saturation_temperature(T, units);
  return psat_equation(T);
}

double checked_saturation_temperature(double p, Units units) {
  check_saturation_pressure(p, units);
  return tsat_equation(p);
}

Saturation checked_saturation_at_pressure(double p, Units units, SaturationMemo* memo) {
  if (memo) {
    // The memo does no range check, so this must come before the lookup; the path without a memo
    // checks inside checked_saturation_temperature.
    check_saturation_pressure(p, units);
    return memo->saturation(p);
  }
  return saturation_state(p, checked_saturation_temperature(p, units));
}

Saturation checked_saturation_at_temperature(double T, Units units) {
  // T is kept as given, not recomputed from p, so the result carries exactly the caller's
  // temperature.
  return saturation_state(checked_saturation_pressure(T, units), T);
}

double checked_saturated_liquid_enthalpy(double T, Units units) {
  const double p = checked_saturation_pressure(T, units);
  return saturated_liquid(p, T).enthalpy;
}

}  // namespace detail

double saturation_pressure(double T) {
  return detail::checked_saturation_pressure(T, detail::Units::si);
}

double saturation_temperature(double p) {
  return detail::checked_saturation_temperature(p, detail::Units::si);
}

Saturation saturation_at_pressure(double p) {
  return detail::checked_saturation_at_pressure(p, detail::Units::si);
}

Saturation saturation_at_temperature(double T) {
  return detail::checked_saturation_at_temperature(T, detail::Units::si);
}

double saturated_liquid_enthalpy(double T) {
  return detail::checked_saturated_liquid_enthalpy(T, detail::Units::si);
}

}  // namespace heatbal::if97
