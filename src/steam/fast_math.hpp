#pragma once
// The fast path of the property fits: a formula evaluated in double precision together with a
// bound on its error, kept only when the whole band rounds to one float.
//
// Why that float is the extended evaluation's float. Let x be the exact value of the formula
// (exact arithmetic on the exact library results), d its double evaluation and X its extended
// evaluation. Each formula's comment derives |d - x| <= c u S with u = 2^-53 and S the sum of
// the magnitudes of its terms, each weighted by its sensitivity to the roundings and library
// errors it carries (a term with L^k, L = ln p, carries weight k + 1). Every formula here has
// c <= 6. The library's double log, exp and pow are within 1 ulp (glibc documents about 0.52),
// a relative error below 2u, which the constants c include. The extended evaluation has the
// same structure with 2^-64 in place of u and the extended library within a few of its ulps,
// so |X - x| <= 0.01 c u S. With E = K u S and K = 16 the band [d - E, d + E], even after d - E
// and d + E are themselves rounded (at most u |d| + u E <= 1.01 u S each, since |d| <= S), still
// holds X with a factor above 2 to spare. Rounding to nearest is monotonic, so when both ends of
// the band round to the same float, X rounds to that float too.
//
// The fast path never throws. A value that is not a number or infinite, a float beyond the single
// range, or a float that is zero (whose sign the band cannot tell) is left to the extended
// evaluation, and so is every input outside a formula's domain, where the extended evaluation
// raises its run-time error at its own address.
//
// The steam library is compiled with -ffp-contract=off, so that every product and sum below is
// rounded exactly as written (no fused multiply-add), which the analyses assume.

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>

#include "heatbal/calculation_context.hpp"
#include "steam/extended_math.hpp"
#include "steam/store_recording.hpp"

namespace heatbal::fast_math {

inline constexpr double UNIT_ROUNDOFF = 0x1p-53;
inline constexpr double ERROR_FACTOR = 16;  // K

// A formula's value in double precision and the weighted sum S of its terms' magnitudes.
struct Estimate {
  double value;
  double magnitude;
};

// The float every value within the estimate's error band rounds to, if there is one.
inline std::optional<float> certain_float(const Estimate& estimate) {
  const double bound = ERROR_FACTOR * UNIT_ROUNDOFF * estimate.magnitude;
  const float low = static_cast<float>(estimate.value - bound);
  const float high = static_cast<float>(estimate.value + bound);
  if (std::bit_cast<std::uint32_t>(low) != std::bit_cast<std::uint32_t>(high)) return std::nullopt;
  if (!std::isfinite(low) || low == 0) return std::nullopt;
  return low;
}

// A second stage for the few values whose double band straddles a rounding boundary: the formula
// evaluated in extended precision with a cheaper route to its library result than the
// extended evaluation's own, and a bound on its error in units of 2^-64.
struct ExtendedEstimate {
  ext value;
  ext magnitude;
};

inline constexpr ext EXTENDED_UNIT_ROUNDOFF = 0x1p-64L;
// The second stage's bounds (see library_results.hpp) have constants below 6 for the second
// stage and for the extended evaluation alike, and both must lie in the band: K2 = 32 leaves a
// factor above 2.5 for the extended library's errors beyond those assumed.
inline constexpr ext EXTENDED_ERROR_FACTOR = 32;

inline std::optional<float> certain_float(const ExtendedEstimate& estimate) {
  const ext bound = EXTENDED_ERROR_FACTOR * EXTENDED_UNIT_ROUNDOFF * estimate.magnitude;
  const float low = static_cast<float>(estimate.value - bound);
  const float high = static_cast<float>(estimate.value + bound);
  if (std::bit_cast<std::uint32_t>(low) != std::bit_cast<std::uint32_t>(high)) return std::nullopt;
  if (!std::isfinite(low) || low == 0) return std::nullopt;
  return low;
}

// No second stage.
inline std::optional<ExtendedEstimate> no_second_stage() {
  return std::nullopt;
}

// For the checking tool: the error of an estimate against the extended value, in units of the
// unit roundoff times its magnitude (what K, or K2, must exceed). Not part of the program.
template <class Value, class ExtendedValue>
void measure_error(recording::FastFormula formula, recording::ErrorBound bound, Value value,
                   Value magnitude, ext unit, ExtendedValue&& extended_value) {
  if (!std::isfinite(value) || !std::isfinite(magnitude) || magnitude == 0) return;
  const ext error = std::fabs(ext(value) - extended_value());
  recording::fast_path_error(formula, bound, static_cast<double>(error / (unit * magnitude)));
}

// The stored float of a formula. `estimate` is the double evaluation, absent when an input lies
// outside the fast path's domain; `second_stage` gives an ExtendedEstimate or nothing;
// `extended_value` gives the extended value before rounding (the existing evaluation, with its
// checks). A debug build evaluates the extended value for every float the fast path keeps, too,
// and stops when the two disagree.
template <class SecondStage, class ExtendedValue>
float stored(recording::FastFormula formula, PropertyEvaluation evaluation,
             const std::optional<Estimate>& estimate, SecondStage&& second_stage,
             ExtendedValue&& extended_value, ErrorSite site) {
  using recording::FastOutcome;
  if (evaluation == PropertyEvaluation::extended) return store(extended_value(), site);
  if (!estimate) {
    recording::fast_path_outcome(formula, FastOutcome::outside_domain);
    return store(extended_value(), site);
  }
  if constexpr (recording::measuring_errors_possible) {
    if (recording::measuring_errors()) {
      measure_error(formula, recording::ErrorBound::double_estimate, estimate->value,
                    estimate->magnitude, ext(UNIT_ROUNDOFF), extended_value);
    }
  }
  std::optional<float> fast = certain_float(*estimate);
  FastOutcome outcome = FastOutcome::kept;
  if (!fast) {
    if (const std::optional<ExtendedEstimate> refined = second_stage()) {
      if constexpr (recording::measuring_errors_possible) {
        if (recording::measuring_errors()) {
          measure_error(formula, recording::ErrorBound::second_stage, refined->value,
                        refined->magnitude, EXTENDED_UNIT_ROUNDOFF, extended_value);
        }
      }
      fast = certain_float(*refined);
      outcome = FastOutcome::kept_in_second_stage;
    }
  }
  if (!fast) {
    recording::fast_path_outcome(formula, FastOutcome::near_rounding_boundary);
    return store(extended_value(), site);
  }
#ifndef NDEBUG
  const float extended = static_cast<float>(extended_value());
  assert(std::bit_cast<std::uint32_t>(*fast) == std::bit_cast<std::uint32_t>(extended) &&
         "the fast path kept a float the extended evaluation does not give");
#endif
  recording::fast_path_outcome(formula, outcome);
  recording::stored_value(*fast);
  return *fast;
}

template <class ExtendedValue>
float stored(recording::FastFormula formula, PropertyEvaluation evaluation,
             const std::optional<Estimate>& estimate, ExtendedValue&& extended_value,
             ErrorSite site) {
  return stored(formula, evaluation, estimate, no_second_stage, extended_value, site);
}

}  // namespace heatbal::fast_math
