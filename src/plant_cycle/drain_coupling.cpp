/*
 * Iterates the feedwater enthalpies after pumped drains mix in. The constructor lists the closed
 * heaters that pump their drain forward, and next_guess runs after each full pass of heater
 * balances. HeaterSolution::mix_enthalpy carries data both ways: the pass leaves its result there,
 * and next_guess replaces it with the next guess.
 */
#include "plant_cycle/drain_coupling.hpp"

#include <cmath>
#include <cstddef>

#include "heatbal/if97/errors.hpp"

namespace heatbal::plant {

namespace {

// The result equals the guess, or is its neighbouring double.
bool settled(double guess, double result) {
  // A NaN result never counts as settled.
  return result == guess || std::nextafter(guess, result) == result;
}

}  // namespace

DrainCoupling::DrainCoupling(CycleSolution& solution, const CycleProperties& properties)
    : solution_(solution), properties_(properties) {
  for (std::size_t k = 0; k < solution.heaters.size(); ++k) {
    const HeaterSolution& h = solution.heaters[k];
    if (!h.open && h.route == DrainRoute::pump_forward) mixes_.push_back({static_cast<int>(k)});
  }
}

bool DrainCoupling::next_guess() {
  bool all_settled = true;
  for (Mix& mix : mixes_) {
    HeaterSolution& h = solution_.heaters[static_cast<std::size_t>(mix.heater)];
    // The first pass guessed the outlet alone.
    if (!mix.has_previous && mix.guess == 0 && mix.result == 0) {
      mix.guess = h.out_enthalpy;
      mix.guess_temperature = h.out_temperature;
    }
    mix.result = h.mix_enthalpy;
    if (!settled(mix.guess, mix.result)) all_settled = false;
  }
  if (all_settled) {
    // The heaters above were balanced with the guess, so it replaces a result that may differ in
    // the last bit.
    for (Mix& mix : mixes_) {
      HeaterSolution& h = solution_.heaters[static_cast<std::size_t>(mix.heater)];
      h.mix_enthalpy = mix.guess;
      h.mix_temperature = mix.guess_temperature;
    }
    return true;
  }
  for (Mix& mix : mixes_) {
    HeaterSolution& h = solution_.heaters[static_cast<std::size_t>(mix.heater)];
    const double residual = mix.result - mix.guess;
    // Plain substitution serves the first call and any unusable secant.
    double next = mix.result;
    if (mix.has_previous) {
      // Guess 300 giving 304, then 304 giving 305, has residuals 4 and 1: the next guess is 304 -
      // 1 * 4 / -3 = 305.33.
      const double slope_denominator = residual - (mix.previous_result - mix.previous_guess);
      if (slope_denominator != 0) {
        const double secant =
            mix.guess - residual * (mix.guess - mix.previous_guess) / slope_denominator;
        if (std::isfinite(secant)) next = secant;
      }
    }
    mix.previous_guess = mix.guess;
    mix.previous_result = mix.result;
    mix.has_previous = true;
    mix.guess = next;
    try {
      // The heater above needs this temperature too, since its drain may be set from the entering
      // feedwater plus its DCA.
      mix.guess_temperature = properties_.state_ph(h.line_pressure, next).temperature;
    } catch (const if97::Error& error) {
      throw CycleStepError{CycleStepError::Step::mix, mix.heater, -1, error.what()};
    }
    h.mix_enthalpy = mix.guess;
    h.mix_temperature = mix.guess_temperature;
  }
  return false;
}

}  // namespace heatbal::plant
