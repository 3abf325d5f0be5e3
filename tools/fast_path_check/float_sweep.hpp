#pragma once
// The single-argument fits over every float of a range, each in both evaluations.

#include <cstdint>
#include <string>

#include "heatbal/calculation_context.hpp"
#include "store_recorder.hpp"

namespace heatbal::fast_path_check {

using SingleArgumentFit = float (*)(float, PropertyEvaluation);

struct FloatSweep {
  std::uint64_t evaluations = 0;  // floats times fits
  std::uint64_t differences = 0;
  std::string first_difference;  // the fit's argument and both outcomes, if any differ
  OutcomeCounts outcomes{};      // of the fast evaluations
  WorstErrors worst_errors{};    // measured only when asked
};

// Every `stride`-th float from `low` to `high` (both positive) through each of `fits`, split
// among `threads` threads. A fit's outcome is its float's bits, or the report line of its
// run-time error. With `measure_errors`, every estimate of the fast path is measured against
// the extended value.
FloatSweep sweep_floats(float low, float high, std::uint32_t stride,
                        std::initializer_list<SingleArgumentFit> fits, int threads,
                        bool measure_errors = false);

}  // namespace heatbal::fast_path_check
