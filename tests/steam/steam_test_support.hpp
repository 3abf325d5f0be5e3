#pragma once
// Helpers of the steam tests: the run-time error an expression raises, and the property
// formulas evaluated in double precision as an independent reference.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "heatbal/run_time_error.hpp"

namespace heatbal::steam_testing {

// Message of the run-time error that `action` raises in the steam module; "" when none.
template <class Action>
std::string steam_error(Action&& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.site().module, Module::steam) << error.report_line();
    return error.what();
  }
  return "";
}

// The saturation fits in double precision, L = ln p, with the single-precision constants.
inline double quartic_tail(double L, float a1, float a2, float a3, float a4) {
  return double(a1) * L + double(a2) * L * L + double(a3) * L * L * L + double(a4) * L * L * L * L;
}

inline double sat_temp_reference(float p) {
  const double L = std::log(double(p));
  return double(101.77f) + quartic_tail(L, 32.943f, 2.8754f, -0.065997f, 0.043845f);
}

inline double sat_vapor_enthalpy_reference(float p) {
  const double L = std::log(double(p));
  return double(1105.7f) + quartic_tail(L, 18.863f, -4.1224f, 1.6345f, -0.16998f) +
         double(0.55f) / (double(p) * double(p));
}

inline double sat_liquid_enthalpy_reference(float p) {
  const double L = std::log(double(p));
  return double(69.864f) - double(0.8f) / (double(p) * double(p) + double(0.011f)) +
         quartic_tail(L, 30.633f, 5.21f, -0.80361f, 0.12193f);
}

inline double superheat_cp_reference(float ts, float t) {
  const double ts_d = ts;
  return double(0.49f) +
         double(0.0001f) * std::exp(double(0.0288f) * ts_d - double(0.000018f) * ts_d * ts_d -
                                    double(0.0029f) * double(t));
}

}  // namespace heatbal::steam_testing
