#pragma once
// Arithmetic of the steam and balance formulas: each formula is evaluated in extended precision
// (64-bit significand) and rounded to single precision once, when its value is stored. Faults
// are detected here, where they arise, and raised as the program's run-time errors; no NaN or
// infinity is ever stored.

#include <cmath>
#include <limits>

#include "heatbal/run_time_error.hpp"
#include "steam/store_recording.hpp"

namespace heatbal {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the formulas need an extended type with a 64-bit significand");
static_assert(std::numeric_limits<float>::is_iec559, "stored values are IEEE single precision");

using ext = long double;

// A constant of a formula: the single-precision value as written, taken exactly.
constexpr ext lit(float value) {
  return static_cast<ext>(value);
}

// Rounds a formula's value to single precision; beyond the single range it is an "Overflow".
inline float store(ext value, ErrorSite site) {
  if (std::isnan(value)) throw RunTimeError(MSG_OVERFLOW, site);
  const float rounded = static_cast<float>(value);
  if (std::isinf(rounded)) throw RunTimeError(MSG_OVERFLOW, site);
  recording::stored_value(rounded);
  return rounded;
}

// Natural logarithm of a pressure; a pressure at or below 0 is an "Illegal function call".
inline ext checked_log(ext x, ErrorSite site) {
  if (!(x > 0)) throw RunTimeError(MSG_ILLEGAL_FUNCTION_CALL, site);
  return std::log(x);
}

// A real (non-integral) power; a negative base is an "Illegal function call".
inline ext checked_pow(ext base, ext exponent, ErrorSite site) {
  if (base < 0) throw RunTimeError(MSG_ILLEGAL_FUNCTION_CALL, site);
  const ext result = std::pow(base, exponent);
  if (!std::isfinite(result)) throw RunTimeError(MSG_OVERFLOW, site);
  return result;
}

inline ext checked_exp(ext x, ErrorSite site) {
  const ext result = std::exp(x);
  if (!std::isfinite(result)) throw RunTimeError(MSG_OVERFLOW, site);
  return result;
}

// A zero divisor is a "Division by zero", or an "Overflow" when the dividend is 0 as well.
inline ext checked_div(ext dividend, ext divisor, ErrorSite site) {
  if (divisor == 0) {
    throw RunTimeError(dividend == 0 ? MSG_OVERFLOW : MSG_DIVISION_BY_ZERO, site);
  }
  return dividend / divisor;
}

}  // namespace heatbal
