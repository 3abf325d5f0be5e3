// States from (p, h) and (p, s). Regions 1 and 2 start from the backward equations and refine
// them by Newton steps on the basic equation; region 3 has no backward equation here and is
// solved on its basic equation by a bracketed iteration in temperature; in the two-phase region
// the state is the mixture of the saturated phases.

#include "heatbal/if97/state.hpp"

#include <cmath>
#include <cstdio>

#include "basic_equations.hpp"
#include "boundary_lines.hpp"
#include "checked_api.hpp"
#include "heatbal/if97/backward.hpp"
#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/errors.hpp"
#include "region_select.hpp"

namespace heatbal::if97 {

namespace detail {

namespace {

constexpr int REFINEMENT_STEPS = 20;
// A Newton step below this ends the refinement [K]; the error left is of its square's order.
constexpr double REFINEMENT_TOLERANCE = 1e-5;
// A backward temperature this far outside the range [K] is taken as a sign of a state beyond it.
constexpr double BACKWARD_TEMPERATURE_MARGIN = 50.0;
constexpr int REGION3_ITERATIONS = 200;
constexpr double REGION3_TOLERANCE = 1e-13;  // relative step in T that ends the iteration
// Region 3 is searched this far beyond 623.15 K and B23 [K]: the basic equations of the
// neighbouring regions meet region 3 there only to within IF97's consistency, so a state that
// region 1 or 2 places just inside region 3 may need region 3's own equation slightly outside.
constexpr double REGION3_SEARCH_MARGIN = 2.0;

double value_of(const Properties& properties, Variable variable) {
  return variable == Variable::enthalpy ? properties.enthalpy : properties.entropy;
}

// d(value)/dT at constant p: cp for the enthalpy, cp / T for the entropy.
double slope_of(const Properties& properties, Variable variable) {
  const double cp = properties.isobaric_heat_capacity;
  return variable == Variable::enthalpy ? cp : cp / properties.temperature;
}

[[noreturn]] void fail(const char* what, double p, double value, Variable variable) {
  char text[200];
  std::snprintf(text, sizeof text, "IF97: %s at %.9g MPa, %s %.9g", what, p,
                variable == Variable::enthalpy ? "h" : "s", value);
  throw ConvergenceError(text);
}

State single_phase_state(const Properties& properties, double temperature, double p, double value,
                         Variable variable, std::optional<double> quality) {
  const bool by_enthalpy = variable == Variable::enthalpy;
  return State{
      .pressure = p,
      .temperature = temperature,
      .enthalpy = by_enthalpy ? value : properties.enthalpy,
      .entropy = by_enthalpy ? properties.entropy : value,
      .specific_volume = properties.specific_volume,
      .quality = quality,
      .region = properties.region,
  };
}

// Newton steps on the basic equation of region 1 or 2 from the backward temperature T. The
// state is reported at the temperature after the last step, its properties carried there from
// the last evaluation along their slopes: the step is small enough for the error of that to be
// of its square's order.
template <typename Gibbs>
State refine(Gibbs gibbs, Region region, double p, double T, double value, Variable variable,
             std::optional<double> quality) {
  for (int step = 0; step < REFINEMENT_STEPS; ++step) {
    const GibbsDerivatives derivatives = gibbs(p, T);
    Properties properties = gibbs_properties(derivatives, p, T, region);
    const double correction =
        (value_of(properties, variable) - value) / slope_of(properties, variable);
    if (std::abs(correction) <= REFINEMENT_TOLERANCE) {
      const double dT = -correction;
      properties.enthalpy += properties.isobaric_heat_capacity * dT;
      properties.entropy += properties.isobaric_heat_capacity / T * dT;
      properties.specific_volume += gibbs_volume_slope(derivatives, p) * dT;
      return single_phase_state(properties, T + dT, p, value, variable, quality);
    }
    T -= correction;
  }
  fail("the refinement of the backward temperature did not converge", p, value, variable);
}

// Region 3 at pressure p: the temperature in [T_low, T_high] where its enthalpy or entropy
// (on the given side of the saturation line) is value.
State solve_region3(double p, double value, Variable variable, double T_low, double T_high,
                    DensitySide side, std::optional<double> quality) {
  const auto evaluate = [&](double T) {
    Properties properties = region3_properties(region3_density(p, T, side), T);
    properties.pressure = p;
    return properties;
  };
  const double f_low = value_of(evaluate(T_low), variable) - value;
  const double f_high = value_of(evaluate(T_high), variable) - value;
  if (f_low > 0 || f_high < 0)
    fail("region 3 holds no temperature for the state", p, value, variable);
  if (f_low == 0) return single_phase_state(evaluate(T_low), T_low, p, value, variable, quality);
  double low = T_low;
  double high = T_high;
  double T = low - f_low * (high - low) / (f_high - f_low);
  double previous_step = high - low;
  for (int iteration = 0; iteration < REGION3_ITERATIONS; ++iteration) {
    const Properties properties = evaluate(T);
    const double residual = value_of(properties, variable) - value;
    if (residual == 0) return single_phase_state(properties, T, p, value, variable, quality);
    (residual < 0 ? low : high) = T;
    const double slope = slope_of(properties, variable);
    double next = T - residual / slope;
    const bool newton_usable = slope > 0 && next > low && next < high &&
                               std::abs(next - T) <= 0.5 * std::abs(previous_step);
    if (!newton_usable) next = 0.5 * (low + high);
    previous_step = next - T;
    if (std::abs(previous_step) <= REGION3_TOLERANCE * T || high - low <= REGION3_TOLERANCE * T) {
      return single_phase_state(properties, next, p, value, variable, quality);
    }
    T = next;
  }
  fail("the region 3 temperature iteration did not converge", p, value, variable);
}

State two_phase_state(const Saturation& saturation, double value, Variable variable) {
  const double x = variable == Variable::enthalpy
                       ? (value - saturation.hf) / (saturation.hg - saturation.hf)
                       : (value - saturation.sf) / (saturation.sg - saturation.sf);
  const bool by_enthalpy = variable == Variable::enthalpy;
  return State{
      .pressure = saturation.pressure,
      .temperature = saturation.temperature,
      .enthalpy = by_enthalpy ? value : saturation.hf + x * (saturation.hg - saturation.hf),
      .entropy = by_enthalpy ? saturation.sf + x * (saturation.sg - saturation.sf) : value,
      .specific_volume = saturation.vf + x * (saturation.vg - saturation.vf),
      .quality = x,
      .region = Region::two_phase,
  };
}

// A liquid or vapour state from its backward temperature, refined; the range is checked where
// the temperature shows the state may lie beyond it. Within the range the refined temperature
// lies within it (to rounding), since h and s rise with T along an isobar; a backward
// temperature far outside it, or a refinement that fails, comes from a value beyond the range.
template <typename Gibbs>
State single_phase(Gibbs gibbs, Region region, double p, double backward_T, double value,
                   Variable variable, Units units, std::optional<double> quality) {
  const auto within = [](double T, double margin) {
    return T >= MIN_TEMPERATURE - margin && T <= MAX_TEMPERATURE + margin;
  };
  if (!within(backward_T, BACKWARD_TEMPERATURE_MARGIN)) {
    check_range_end(p, value, variable, units, region);
  }
  try {
    const State state = refine(gibbs, region, p, backward_T, value, variable, quality);
    if (!within(state.temperature, 0)) check_range_end(p, value, variable, units, region);
    return state;
  } catch (const ConvergenceError&) {
    check_range_end(p, value, variable, units, region);
    throw;
  }
}

State state_from(double p, double value, Variable variable, Units units) {
  const Location location = locate(p, value, variable, units);
  const bool subcritical = p < CRITICAL_PRESSURE;
  const bool by_enthalpy = variable == Variable::enthalpy;
  switch (location.region) {
    case Region::liquid: {
      const double T =
          by_enthalpy ? region1_temperature_ph(p, value) : region1_temperature_ps(p, value);
      return single_phase(region1_gibbs, Region::liquid, p, T, value, variable, units,
                          subcritical ? std::optional(0.0) : std::nullopt);
    }
    case Region::vapour: {
      const double T =
          by_enthalpy ? region2_temperature_ph(p, value) : region2_temperature_ps(p, value);
      return single_phase(region2_gibbs, Region::vapour, p, T, value, variable, units,
                          subcritical ? std::optional(1.0) : std::nullopt);
    }
    case Region::two_phase:
      return two_phase_state(*location.saturation, value, variable);
    case Region::near_critical:
      break;
  }
  const double T_low = REGION_13_TEMPERATURE - REGION3_SEARCH_MARGIN;
  const double T_high = b23_temperature_equation(p) + REGION3_SEARCH_MARGIN;
  if (!location.saturation) {
    return solve_region3(p, value, variable, T_low, T_high, DensitySide::liquid, std::nullopt);
  }
  const Saturation& saturation = *location.saturation;
  const double liquid_value = by_enthalpy ? saturation.hf : saturation.sf;
  if (value <= liquid_value) {
    return solve_region3(p, value, variable, T_low, saturation.temperature, DensitySide::liquid,
                         0.0);
  }
  return solve_region3(p, value, variable, saturation.temperature, T_high, DensitySide::vapour,
                       1.0);
}

}  // namespace

State checked_state_ph(double p, double h, Units units) {
  return state_from(p, h, Variable::enthalpy, units);
}

State checked_state_ps(double p, double s, Units units) {
  return state_from(p, s, Variable::entropy, units);
}

}  // namespace detail

State state_ph(double p, double h) {
  return detail::checked_state_ph(p, h, detail::Units::si);
}

State state_ps(double p, double s) {
  return detail::checked_state_ps(p, s, detail::Units::si);
}

}  // namespace heatbal::if97
