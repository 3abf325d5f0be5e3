#pragma once
// Comparing a computed value with a reference printed to a number of significant figures.

#include <gtest/gtest.h>

#include <cmath>

namespace heatbal::if97::testing {

// Half a unit in the last of `figures` significant figures of `printed`.
inline double half_unit_in_last_figure(double printed, int figures) {
  const int exponent = static_cast<int>(std::floor(std::log10(std::abs(printed))));
  return 0.5 * std::pow(10.0, exponent - figures + 1);
}

// The computed value rounds to the printed one.
inline ::testing::AssertionResult meets_printed_digits(double computed, double printed,
                                                       int figures) {
  const double tolerance = half_unit_in_last_figure(printed, figures);
  if (std::abs(computed - printed) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << computed << " differs from the printed " << printed << " by " << computed - printed
         << " (allowed " << tolerance << ")";
}

}  // namespace heatbal::if97::testing
