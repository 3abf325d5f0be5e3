// The density of region 3 at a given pressure and temperature: the basic equation is given in
// (rho, T), so p3(rho, T) = p is solved for rho on the side of the saturation line the state
// lies on, by a bracketed Newton iteration that falls back to bisection.
//
// Below the critical temperature an isotherm of region 3 has a loop: from the vapour side the
// pressure rises to a maximum (the vapour spinodal), falls to a minimum (the liquid spinodal)
// and rises again. A pressure between the two is met three times (vapour root, an unstable
// middle root, liquid root); the vapour root is the smallest one, the liquid root the largest.
// The falling stretch between the spinodals always holds the critical density (the loop closes
// onto it at the critical point), so a walk from the far end of one side towards the critical
// density, in steps that halve the distance to it, meets either a change of sign of
// p3 - p on the rising branch of its side (the root sought, alone there), or a density where
// the isotherm falls. In the second case the spinodal lies between that density and the one
// before: a search on the sign of the slope finds a density beyond the root on the rising
// branch, or shows that the branch stays short of p, and then the root sought does not exist
// on that side: the walk goes on to the one density there is. No step can jump a root of its
// own side, however close the three roots lie.

#include <cmath>
#include <cstdio>
#include <limits>

#include "basic_equations.hpp"
#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/errors.hpp"
#include "saturation_line.hpp"

namespace heatbal::if97::detail {

namespace {

// The densities the walk starts from [kg/m3]. Region 3 spans about 110 kg/m3 (steam at
// 623.15 K, 16.5 MPa) to 762 kg/m3 (liquid at 623.15 K, 100 MPa); between these ends the
// isotherms of the basic equation from 623.15 to 863.15 K rise monotonically except for the
// loop below the critical temperature.
constexpr double LOWEST_DENSITY = 50.0;
constexpr double HIGHEST_DENSITY = 800.0;
// Steps of the walk: halving the distance to the critical density 50 times reaches it to
// within 1e-12 kg/m3.
constexpr int WALK_STEPS = 50;
constexpr int SOLVE_ITERATIONS = 200;
constexpr double DENSITY_TOLERANCE = 1e-14;  // relative step at which the iteration stops

// p3(rho, T) - p and its slope dp3/drho at constant T.
struct PressureResidual {
  double value;  // MPa
  double slope;  // MPa per kg/m3
};

PressureResidual pressure_residual(double rho, double T, double p) {
  const HelmholtzDerivatives d = region3_helmholtz(rho, T);
  const double RT = GAS_CONSTANT * T;
  const double pressure = rho * RT * d.delta * d.f_delta * 1e-3;
  const double slope = RT * (2 * d.delta * d.f_delta + d.delta * d.delta * d.f_deltadelta) * 1e-3;
  return {pressure - p, slope};
}

[[noreturn]] void fail(const char* what, double p, double T) {
  char text[160];
  std::snprintf(text, sizeof text, "IF97: region 3 density at %.9g MPa, %.9g K: %s", p, T, what);
  throw ConvergenceError(text);
}

// The k-th density of the walk on one side: from the far end of that side towards the
// critical density, then across it and on to the far end of the other side.
double walk_density(int k, DensitySide side) {
  const bool from_liquid = side == DensitySide::liquid;
  const double start = from_liquid ? HIGHEST_DENSITY : LOWEST_DENSITY;
  const double other_end = from_liquid ? LOWEST_DENSITY : HIGHEST_DENSITY;
  if (k <= WALK_STEPS) {
    return CRITICAL_DENSITY + (start - CRITICAL_DENSITY) * std::ldexp(1.0, -k);
  }
  const int back = 2 * WALK_STEPS + 1 - k;  // WALK_STEPS down to 0
  return CRITICAL_DENSITY + (other_end - CRITICAL_DENSITY) * std::ldexp(1.0, -back);
}

}  // namespace

DensitySide density_side(double p, double T) {
  if (T < CRITICAL_TEMPERATURE && p < psat_equation(T)) return DensitySide::vapour;
  return DensitySide::liquid;
}

namespace {

// Bisections on the sign of the slope that locate a spinodal to within rounding.
constexpr int SPINODAL_STEPS = 200;

// The walk from rising_end (where the isotherm rises, p3 - p has the sign of the far end of its
// side) reached falling, where the isotherm falls. Looks between them for a density where
// p3 - p has changed sign on the rising branch; returns it, or NaN when the whole rising
// branch stays on the side of its far end (then the branch holds no root).
double spinodal_crossing(double rising_end, double falling, double T, double p, double start_sign) {
  double rising = rising_end;
  for (int step = 0; step < SPINODAL_STEPS; ++step) {
    const double middle = 0.5 * (rising + falling);
    if (middle == rising || middle == falling) break;
    const PressureResidual r = pressure_residual(middle, T, p);
    // Past the root on the rising branch, or in the falling stretch beyond it while p3 - p
    // still has the root's sign: either way one root lies between the rising end and middle.
    if (r.value * start_sign <= 0) return middle;
    (r.slope > 0 ? rising : falling) = middle;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

double region3_density(double p, double T, DensitySide side) {
  // f(rho) = p3(rho, T) - p; walking from the liquid end f starts positive, from the vapour end
  // negative. The first density where f changes sign on the rising branch closes the bracket.
  const double start_sign = side == DensitySide::liquid ? 1.0 : -1.0;
  double previous_rho = walk_density(0, side);
  PressureResidual previous = pressure_residual(previous_rho, T, p);
  if (previous.value * start_sign <= 0) {
    if (previous.value == 0) return previous_rho;
    fail("the pressure lies beyond the densities the equation is used for", p, T);
  }
  double rho = previous_rho;
  PressureResidual f = previous;
  bool bracketed = false;
  bool spinodal_passed = false;  // the walk has crossed the falling stretch of a loop
  for (int k = 1; k <= 2 * WALK_STEPS + 1; ++k) {
    rho = walk_density(k, side);
    f = pressure_residual(rho, T, p);
    if (f.value == 0) return rho;
    if (f.value * start_sign < 0) {
      bracketed = true;
      break;
    }
    if (!spinodal_passed && !(f.slope > 0) && previous.slope > 0) {
      // The spinodal of this side lies between previous_rho and rho.
      spinodal_passed = true;
      const double crossing = spinodal_crossing(previous_rho, rho, T, p, start_sign);
      if (!std::isnan(crossing)) {
        rho = crossing;
        f = pressure_residual(rho, T, p);
        if (f.value == 0) return rho;
        bracketed = true;
        break;
      }
    }
    previous_rho = rho;
    previous = f;
  }
  if (!bracketed) fail("no density on the walk brackets the pressure", p, T);

  // Bracket [low, high] with f(low) < 0 < f(high).
  double low = previous.value < 0 ? previous_rho : rho;
  double high = previous.value < 0 ? rho : previous_rho;
  const double f_low = previous.value < 0 ? previous.value : f.value;
  const double f_high = previous.value < 0 ? f.value : previous.value;
  // Start from the secant through the bracket ends; a Newton step is taken when it stays inside
  // the bracket and at least halves the step before it, a bisection otherwise.
  double x = low - f_low * (high - low) / (f_high - f_low);
  double previous_step = high - low;
  for (int iteration = 0; iteration < SOLVE_ITERATIONS; ++iteration) {
    const PressureResidual r = pressure_residual(x, T, p);
    if (r.value == 0) return x;
    if (r.value < 0) {
      low = x;
    } else {
      high = x;
    }
    double next = x - r.value / r.slope;
    const bool newton_usable = r.slope > 0 && next > low && next < high &&
                               std::abs(next - x) <= 0.5 * std::abs(previous_step);
    if (!newton_usable) next = 0.5 * (low + high);
    previous_step = next - x;
    if (std::abs(previous_step) <= DENSITY_TOLERANCE * x || high - low <= DENSITY_TOLERANCE * x) {
      return next;
    }
    x = next;
  }
  fail("the iteration did not converge", p, T);
}

}  // namespace heatbal::if97::detail
