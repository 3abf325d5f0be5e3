#include "steam/newton_iteration.hpp"

#include <bit>
#include <cassert>
#include <cmath>
#include <optional>

#include "steam/extended_math.hpp"
#include "steam/fast_math.hpp"
#include "steam/turbine_section.hpp"

namespace heatbal {

namespace {

constexpr ErrorSite at(std::uint16_t code) {
  return ErrorSite{Module::steam, code};
}

// a - b of two finite floats in double, when it is exact (the error term of Fast2Sum is 0).
// The extended difference of the same floats is then the same exact value, and both round to
// the same float.
std::optional<double> exact_difference(float a, float b) {
  const double x = a;
  const double y = -static_cast<double>(b);
  const double sum = x + y;
  const double error = std::fabs(x) >= std::fabs(y) ? y - (sum - x) : x - (sum - y);
  if (error != 0) return std::nullopt;
  return sum;
}

// The float the extended r0 / (r1 - r0) x DIFF_STEP rounds to, when the double evaluation
// proves it: r1 - r0 exact (in both precisions), then two roundings, so the double value lies
// within 2u |step| of the exact one and the extended within 2^-63 |step|; the band of
// certain_float (16u |step|) holds both. Nothing for a zero divisor or a result beyond the
// single range, which the extended evaluation reports.
std::optional<float> certain_step(float r0, float r1) {
  if (!std::isfinite(r0) || !std::isfinite(r1)) return std::nullopt;
  const std::optional<double> divisor = exact_difference(r1, r0);
  if (!divisor || *divisor == 0) return std::nullopt;
  const double step = static_cast<double>(r0) / *divisor * static_cast<double>(DIFF_STEP);
  return fast_math::certain_float(fast_math::Estimate{step, std::fabs(step)});
}

// The float of a - b when the double difference is exact and within the single range.
std::optional<float> certain_difference(float a, float b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
  const std::optional<double> difference = exact_difference(a, b);
  if (!difference) return std::nullopt;
  const float rounded = static_cast<float>(*difference);
  if (std::isinf(rounded)) return std::nullopt;
  return rounded;
}

// A float the fast path has proven, recorded as stored; a debug build compares it with the
// extended value.
float kept(float value, [[maybe_unused]] ext extended_value) {
  assert(std::bit_cast<std::uint32_t>(value) ==
             std::bit_cast<std::uint32_t>(static_cast<float>(extended_value)) &&
         "the fast Newton step differs from the extended one");
  recording::stored_value(value);
  return value;
}

}  // namespace

float NewtonIteration::shifted(float x) const {
  if (evaluation_ == PropertyEvaluation::fast) {
    if (const std::optional<float> sum = certain_difference(x, -DIFF_STEP)) {
      return kept(*sum, ext(x) + lit(DIFF_STEP));
    }
  }
  return store(ext(x) + lit(DIFF_STEP), at(sites_.shifted_argument));
}

float NewtonIteration::step_from(float r0, float r1) const {
  const auto extended_step = [&] {
    return checked_div(ext(r0), ext(r1) - ext(r0), at(sites_.division)) * lit(DIFF_STEP);
  };
  if (evaluation_ == PropertyEvaluation::fast) {
    if (const std::optional<float> step = certain_step(r0, r1)) {
#ifndef NDEBUG
      return kept(*step, extended_step());
#else
      return kept(*step, 0);
#endif
    }
  }
  const ext exact_step = extended_step();
  if (std::isnan(exact_step)) throw RunTimeError(MSG_NO_CONVERGENCE, at(sites_.no_convergence));
  return store(exact_step, at(sites_.step));
}

float NewtonIteration::iterate_after(float x, float step) const {
  if (evaluation_ == PropertyEvaluation::fast) {
    if (const std::optional<float> iterate = certain_difference(x, step)) {
      return kept(*iterate, ext(x) - ext(step));
    }
  }
  return store(ext(x) - ext(step), at(sites_.iterate));
}

bool NewtonIteration::advance(float& x, float r0, float r1) {
  const float step = step_from(r0, r1);
  x = iterate_after(x, step);
  ++steps_;
  if (std::fabs(ext(step)) < std::fabs(lit(REL_TOL) * ext(x))) return true;
  if (steps_ >= MAX_NEWTON_STEPS) {
    throw RunTimeError(MSG_NO_CONVERGENCE, at(sites_.no_convergence));
  }
  return false;
}

}  // namespace heatbal
