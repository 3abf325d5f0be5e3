// Region selection from (p, T), (p, h) and (p, s).
//
// In (p, T) the regions meet along three lines: the saturation line psat(T) up to 623.15 K
// (region 1 above it, region 2 below), the isotherm 623.15 K (region 1 to the left of it,
// region 3 to the right) and B23 (region 3 above it, region 2 below). In (p, h) and (p, s) each
// isobar is cut at the values those lines take on it, in the order of rising temperature.

#include "region_select.hpp"

#include <cmath>

#include "basic_equations.hpp"
#include "boundary_lines.hpp"
#include "checked_api.hpp"
#include "heatbal/if97/constants.hpp"
#include "saturation_line.hpp"
#include "saturation_state.hpp"

namespace heatbal::if97 {

namespace detail {

namespace {

Quantity quantity_of(Variable variable) {
  return variable == Variable::enthalpy ? Quantity::enthalpy : Quantity::entropy;
}

double value_of(const Properties& properties, Variable variable) {
  return variable == Variable::enthalpy ? properties.enthalpy : properties.entropy;
}

// The enthalpy or entropy of region 1 or 2 at (p, T).
double region1_value(double p, double T, Variable variable) {
  return value_of(gibbs_properties(region1_gibbs(p, T), p, T, Region::liquid), variable);
}
double region2_value(double p, double T, Variable variable) {
  return value_of(gibbs_properties(region2_gibbs(p, T), p, T, Region::vapour), variable);
}

double saturated_value(const Saturation& saturation, Variable variable, bool vapour) {
  if (variable == Variable::enthalpy) return vapour ? saturation.hg : saturation.hf;
  return vapour ? saturation.sg : saturation.sf;
}

// The enthalpy or entropy of the coldest and of the hottest state of the range at p: every state
// at p lies between them.
double coldest_value(double p, Variable variable) {
  return region_pt_unchecked(p, MIN_TEMPERATURE) == Region::liquid
             ? region1_value(p, MIN_TEMPERATURE, variable)
             : region2_value(p, MIN_TEMPERATURE, variable);
}
double hottest_value(double p, Variable variable) {
  return region2_value(p, MAX_TEMPERATURE, variable);
}

// Throws RangeError for a value beyond the range at p; only the end on the side the state
// was placed on needs evaluating, the other is found for the message.
enum class RangeEnd { cold, hot, both };
void check_value_range(double p, double value, Variable variable, Units units, RangeEnd end) {
  const bool too_cold = end != RangeEnd::hot && value < coldest_value(p, variable);
  const bool too_hot = end != RangeEnd::cold && value > hottest_value(p, variable);
  if (too_cold || too_hot) {
    check_at_pressure(quantity_of(variable), value, p, coldest_value(p, variable),
                      hottest_value(p, variable), units);
  }
}

// The region of a state given by p and h or s, both finite numbers, without range checks.
Location locate_unchecked(double p, double value, Variable variable, SaturationMemo* memo) {
  // Below the saturation pressure at 273.15 K every state of the range is steam.
  if (p < psat_equation(MIN_TEMPERATURE)) return {Region::vapour, {}};

  // Up to the saturation pressure at 623.15 K: region 1, the saturation line, region 2.
  if (p <= region3_saturation_pressure()) {
    // (The memo's phases are these: regions 2 and 1 at Tsat up to this pressure.)
    const double T = memo ? memo->temperature(p) : tsat_equation(p);
    const Properties vapour =
        memo ? memo->vapour(p) : gibbs_properties(region2_gibbs(p, T), p, T, Region::vapour);
    if (value >= value_of(vapour, variable)) return {Region::vapour, {}};
    const Properties liquid =
        memo ? memo->liquid(p) : gibbs_properties(region1_gibbs(p, T), p, T, Region::liquid);
    if (value <= value_of(liquid, variable)) return {Region::liquid, {}};
    return {Region::two_phase, Saturation{
                                   .pressure = p,
                                   .temperature = T,
                                   .hf = liquid.enthalpy,
                                   .hg = vapour.enthalpy,
                                   .sf = liquid.entropy,
                                   .sg = vapour.entropy,
                                   .vf = liquid.specific_volume,
                                   .vg = vapour.specific_volume,
                               }};
  }

  // Higher: region 1 up to 623.15 K, region 3 (cut by the saturation line below the critical
  // pressure) up to B23, region 2 beyond.
  if (value <= region1_value(p, REGION_13_TEMPERATURE, variable)) return {Region::liquid, {}};
  if (value >= region2_value(p, b23_temperature_equation(p), variable)) {
    return {Region::vapour, {}};
  }
  if (p >= CRITICAL_PRESSURE) return {Region::near_critical, {}};
  const Saturation saturation = memo ? memo->saturation(p) : saturation_state(p, tsat_equation(p));
  const bool wet = value > saturated_value(saturation, variable, false) &&
                   value < saturated_value(saturation, variable, true);
  return {wet ? Region::two_phase : Region::near_critical, saturation};
}

}  // namespace

Region region_pt_unchecked(double p, double T) {
  if (T <= REGION_13_TEMPERATURE) {
    return p >= psat_equation(T) ? Region::liquid : Region::vapour;
  }
  if (T <= B23_MAX_TEMPERATURE && p > b23_pressure_equation(T)) return Region::near_critical;
  return Region::vapour;
}

Location locate(double p, double value, Variable variable, Units units, SaturationMemo* memo) {
  check_pressure(p, units);
  if (std::isnan(value)) {
    check_at_pressure(quantity_of(variable), value, p, coldest_value(p, variable),
                      hottest_value(p, variable), units);
  }
  return locate_unchecked(p, value, variable, memo);
}

void check_range_end(double p, double value, Variable variable, Units units, Region region) {
  // Liquid lies above the cold end of the range, steam below the hot end (and below
  // psat(273.15 K) steam holds both ends); region 3 and the wet region lie inside.
  if (region == Region::liquid) {
    check_value_range(p, value, variable, units, RangeEnd::cold);
  } else if (region == Region::vapour) {
    const bool only_steam = p < psat_equation(MIN_TEMPERATURE);
    check_value_range(p, value, variable, units, only_steam ? RangeEnd::both : RangeEnd::hot);
  }
}

Location locate_in_range(double p, double value, Variable variable, Units units) {
  const Location location = locate(p, value, variable, units, nullptr);
  check_range_end(p, value, variable, units, location.region);
  return location;
}

}  // namespace detail

Region region_pt(double p, double T) {
  detail::check_pt(p, T, detail::Units::si);
  return detail::region_pt_unchecked(p, T);
}

Region region_ph(double p, double h) {
  return detail::locate_in_range(p, h, detail::Variable::enthalpy, detail::Units::si).region;
}

Region region_ps(double p, double s) {
  return detail::locate_in_range(p, s, detail::Variable::entropy, detail::Units::si).region;
}

}  // namespace heatbal::if97
