// States from (p, h) and (p, s). Regions 1 and 2 start from the backward equations and refine
// them by Newton steps on the basic equation; region 3 has no backward equation here and is
// solved on its basic equation by a bracketed iteration in temperature; in the two-phase region
// the state is the mixture of the saturated phases.

#include "heatbal/if97/state.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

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

constexpr int REFINEMENT_STEPS = 100;
// A Newton step below this ends the refinement [K]; the error left is of its square's order.
constexpr double REFINEMENT_TOLERANCE = 1e-5;
// A backward temperature this far outside the range [K] is taken as a sign of a state beyond it.
constexpr double BACKWARD_TEMPERATURE_MARGIN = 50.0;
constexpr int REGION3_ITERATIONS = 200;
// The region 3 iteration ends when the enthalpy or entropy is met to this share of its size (or
// of 1 for values near 0), or when its density bracket has closed to rounding.
constexpr double REGION3_VALUE_TOLERANCE = 1e-13;
// Relative step in T that ends the search for the temperature of a density on the isobar.
constexpr double ISOBAR_TEMPERATURE_TOLERANCE = 1e-15;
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

// Newton steps on the basic equation of region 1 or 2 from the backward temperature T, until
// the enthalpy or entropy is met to within one step of REFINEMENT_TOLERANCE. The state is
// reported at the temperature after the last step, its properties carried there from the last
// evaluation along their slopes: the step is small enough for the error of that to be of its
// square's order. The steps are kept inside a bracket of temperatures whose values lie either
// side of the one asked for (a step that would leave it is a bisection instead): at the lowest
// pressures the backward equations can start far enough off for a plain Newton step to leave
// the range, and h and s rise with T along an isobar.
template <typename Gibbs>
State refine(Gibbs gibbs, Region region, double p, double T, double value, Variable variable,
             std::optional<double> quality) {
  double low = MIN_TEMPERATURE - BACKWARD_TEMPERATURE_MARGIN;
  double high = MAX_TEMPERATURE + BACKWARD_TEMPERATURE_MARGIN;
  T = std::clamp(T, low, high);
  for (int step = 0; step < REFINEMENT_STEPS; ++step) {
    const GibbsDerivatives derivatives = gibbs(p, T);
    Properties properties = gibbs_properties(derivatives, p, T, region);
    const double residual = value_of(properties, variable) - value;
    const double correction = residual / slope_of(properties, variable);
    if (std::abs(correction) <= REFINEMENT_TOLERANCE) {
      const double dT = -correction;
      properties.enthalpy += properties.isobaric_heat_capacity * dT;
      properties.entropy += properties.isobaric_heat_capacity / T * dT;
      properties.specific_volume += gibbs_volume_slope(derivatives, p) * dT;
      return single_phase_state(properties, T + dT, p, value, variable, quality);
    }
    (residual > 0 ? high : low) = T;
    double next = T - correction;
    if (!(next > low && next < high)) next = 0.5 * (low + high);
    if (next == T) break;
    T = next;
  }
  fail("the refinement of the backward temperature did not converge", p, value, variable);
}

// A point of region 3 on the isobar p: its density, temperature and free-energy derivatives.
struct IsobarPoint {
  double rho;  // kg/m3
  double T;    // K
  HelmholtzDerivatives d;
};

// The temperature in [T_cold, T_hot] at which region 3 gives pressure p at density rho: p3 rises
// with T at constant density, so a Newton iteration from T_start kept inside the bracket (by
// bisection where it would leave it) converges.
IsobarPoint isobar_point(double rho, double p, double T_cold, double T_hot, double T_start) {
  double low = T_cold;
  double high = T_hot;
  double T = T_start;
  for (int iteration = 0; iteration < REGION3_ITERATIONS; ++iteration) {
    const HelmholtzDerivatives d = region3_helmholtz(rho, T);
    const double residual = rho * GAS_CONSTANT * T * d.delta * d.f_delta * 1e-3 - p;
    const double slope =
        rho * GAS_CONSTANT * (d.delta * d.f_delta - d.delta * d.tau * d.f_deltatau) * 1e-3;
    if (residual == 0) return {rho, T, d};
    (residual < 0 ? low : high) = T;
    double next = T - residual / slope;
    if (!(slope > 0 && next > low && next < high)) next = 0.5 * (low + high);
    if (std::abs(next - T) <= ISOBAR_TEMPERATURE_TOLERANCE * T ||
        high - low <= ISOBAR_TEMPERATURE_TOLERANCE * T) {
      return {rho, next, region3_helmholtz(rho, next)};
    }
    T = next;
  }
  char text[160];
  std::snprintf(text, sizeof text,
                "IF97: region 3 temperature at %.9g MPa, %.9g kg/m3 did not converge", p, rho);
  throw ConvergenceError(text);
}

// The enthalpy or entropy at a point of the isobar, and its derivative along the isobar with
// respect to density: d/drho at constant T plus d/dT at constant density times dT/drho at
// constant p, all from the derivatives of the free energy.
struct IsobarValue {
  double value;
  double slope;  // per kg/m3
};

IsobarValue isobar_value(const IsobarPoint& point, Variable variable) {
  const HelmholtzDerivatives& d = point.d;
  const double R = GAS_CONSTANT;
  const double T = point.T;
  const double rho = point.rho;
  const double delta_f_delta = d.delta * d.f_delta;
  const double delta_tau_f_deltatau = d.delta * d.tau * d.f_deltatau;
  const double tau_squared_f_tautau = d.tau * d.tau * d.f_tautau;
  // Pressure derivatives (in kPa): at constant T by density, at constant density by T.
  const double p_rho = R * T * (2 * delta_f_delta + d.delta * d.delta * d.f_deltadelta);
  const double p_T = rho * R * (delta_f_delta - delta_tau_f_deltatau);
  const double T_rho = -p_rho / p_T;
  if (variable == Variable::enthalpy) {
    const double h = R * T * (d.tau * d.f_tau + delta_f_delta);
    const double h_rho =
        R * T / rho * (delta_tau_f_deltatau + delta_f_delta + d.delta * d.delta * d.f_deltadelta);
    const double h_T = R * (-tau_squared_f_tautau + delta_f_delta - delta_tau_f_deltatau);
    return {h, h_rho + h_T * T_rho};
  }
  const double s = R * (d.tau * d.f_tau - d.f);
  const double s_rho = R / rho * (delta_tau_f_deltatau - delta_f_delta);
  const double s_T = -R * tau_squared_f_tautau / T;
  return {s, s_rho + s_T * T_rho};
}

// Region 3 at pressure p: the state in [T_low, T_high] where its enthalpy or entropy (on the
// given side of the saturation line) is value. The iteration runs along the isobar in density,
// not in temperature: near the critical point an isobar is almost flat in T (cp near 1e10), so a
// temperature cannot pin the state down, while h and s stay smooth functions of the density.
// Each density's temperature is found on the isobar; the iteration ends on the value asked for.
State solve_region3(double p, double value, Variable variable, double T_low, double T_high,
                    DensitySide side, std::optional<double> quality) {
  const auto state_at = [&](const IsobarPoint& point) {
    Properties properties = region3_properties(point.rho, point.T);
    properties.pressure = p;
    return single_phase_state(properties, point.T, p, value, variable, quality);
  };
  // Along an isobar the density falls as T, h and s rise.
  const IsobarPoint cold{region3_density(p, T_low, side), T_low, {}};
  const IsobarPoint hot{region3_density(p, T_high, side), T_high, {}};
  const double f_cold =
      isobar_value({cold.rho, T_low, region3_helmholtz(cold.rho, T_low)}, variable).value - value;
  const double f_hot =
      isobar_value({hot.rho, T_high, region3_helmholtz(hot.rho, T_high)}, variable).value - value;
  if (f_cold > 0 || f_hot < 0)
    fail("region 3 holds no temperature for the state", p, value, variable);
  if (f_cold == 0) return state_at({cold.rho, T_low, region3_helmholtz(cold.rho, T_low)});
  if (f_hot == 0) return state_at({hot.rho, T_high, region3_helmholtz(hot.rho, T_high)});

  // Bracket: dense end (value below the one asked for) and light end (above it).
  double dense = cold.rho, dense_T = T_low;
  double light = hot.rho, light_T = T_high;
  const double tolerance = REGION3_VALUE_TOLERANCE * std::max(1.0, std::abs(value));
  double rho = dense - f_cold * (light - dense) / (f_hot - f_cold);
  double previous_step = dense - light;
  for (int iteration = 0; iteration < REGION3_ITERATIONS; ++iteration) {
    const double T_start = light_T + (dense_T - light_T) * (rho - light) / (dense - light);
    const IsobarPoint point = isobar_point(rho, p, dense_T, light_T, T_start);
    const IsobarValue at = isobar_value(point, variable);
    const double residual = at.value - value;
    if (std::abs(residual) <= tolerance) return state_at(point);
    if (residual < 0) {
      dense = rho;
      dense_T = point.T;
    } else {
      light = rho;
      light_T = point.T;
    }
    double next = rho - residual / at.slope;
    const bool newton_usable = at.slope < 0 && next > light && next < dense &&
                               std::abs(next - rho) <= 0.5 * std::abs(previous_step);
    if (!newton_usable) next = 0.5 * (light + dense);
    previous_step = next - rho;
    if (next == rho || dense - light <= 4 * std::numeric_limits<double>::epsilon() * dense) {
      return state_at(point);
    }
    rho = next;
  }
  fail("the region 3 iteration did not converge", p, value, variable);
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

State state_from(double p, double value, Variable variable, Units units, SaturationMemo* memo) {
  const Location location = locate(p, value, variable, units, memo);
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

State checked_state_ph(double p, double h, Units units, SaturationMemo* memo) {
  return state_from(p, h, Variable::enthalpy, units, memo);
}

State checked_state_ps(double p, double s, Units units, SaturationMemo* memo) {
  return state_from(p, s, Variable::entropy, units, memo);
}

}  // namespace detail

State state_ph(double p, double h) {
  return detail::checked_state_ph(p, h, detail::Units::si);
}

State state_ps(double p, double s) {
  return detail::checked_state_ps(p, s, detail::Units::si);
}

}  // namespace heatbal::if97
