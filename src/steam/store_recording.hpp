#pragma once
// Hooks through which the checking tool (tools/fast_path_check) sees every float the
// calculation stores and every choice the fast path makes. The program itself is built without
// HEATBAL_RECORD_STORES, where the hooks are empty inline functions that cost nothing; the
// checking tool builds its own copy of the numerics with it and defines them.

#include <cstdint>

namespace heatbal::recording {

// The formulas with a fast path, for counting how often each falls back.
enum class FastFormula : std::uint8_t {
  sat_temp,
  sat_vapor_enthalpy,
  sat_liquid_enthalpy,
  liquid_enthalpy,
  steam_enthalpy,
  enthalpy_residual,
  superheat_drop,
  start_temperature,
  saturation_margin,
};
inline constexpr int FAST_FORMULA_COUNT = 9;

enum class FastOutcome : std::uint8_t {
  kept,                    // the double value's band rounds to one float
  kept_in_second_stage,    // the double band straddles a boundary, the second stage's does not
  near_rounding_boundary,  // evaluated in extended precision: the band straddles a boundary
  outside_domain,          // evaluated in extended precision: not a number, infinite, refused
};
inline constexpr int FAST_OUTCOME_COUNT = 4;

// Which bound an observed error is measured against.
enum class ErrorBound : std::uint8_t {
  double_estimate,  // |d - X| in units of 2^-53 S, against K
  second_stage,     // |v - X| in units of 2^-64 S, against K2
};

#ifdef HEATBAL_RECORD_STORES
inline constexpr bool measuring_errors_possible = true;
void stored_value(float value);
void fast_path_outcome(FastFormula formula, FastOutcome outcome);
// Whether the calling thread measures the fast path's errors against the extended values.
bool measuring_errors();
void fast_path_error(FastFormula formula, ErrorBound bound, double error_in_units);
#else
inline constexpr bool measuring_errors_possible = false;
inline void stored_value(float /*value*/) {}
inline void fast_path_outcome(FastFormula /*formula*/, FastOutcome /*outcome*/) {}
constexpr bool measuring_errors() {
  return false;
}
inline void fast_path_error(FastFormula /*formula*/, ErrorBound /*bound*/,
                            double /*error_in_units*/) {}
#endif

}  // namespace heatbal::recording
