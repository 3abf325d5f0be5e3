/*
 * Holds the steam property functions to four standards: steam-table values within a tolerance,
 * identities that must hold exactly, the same formulas worked in double and rounded once, and the
 * error message for input outside the domain. The precision tests share one list of points and
 * take their expected values from the reference helpers. The compound references feed the rounded
 * saturation results of the functions under test into the larger formulas, so a wrong saturation
 * fit should be looked for first when several tests fail together. No test changes shared state,
 * so they can run in any order.
 */
#include "steam/steam_properties.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "steam/extended_math.hpp"
#include "steam_test_support.hpp"

namespace heatbal {
namespace {

using steam_testing::sat_liquid_enthalpy_reference;
using steam_testing::sat_temp_reference;
using steam_testing::sat_vapor_enthalpy_reference;
using steam_testing::steam_error;
using steam_testing::superheat_cp_reference;

// Published saturation values, with the tolerance the fits reach at that pressure.
struct SaturationAnchor {
  float pressure;         // psia
  float temperature;      // F
  float liquid_enthalpy;  // Btu/lb
  float vapor_enthalpy;   // Btu/lb
  // Absolute, in F.
  float temperature_tolerance;
  // Absolute, in Btu/lb; it serves both the liquid and the vapour enthalpy, so it must cover the
  // worse of the two.
  float enthalpy_tolerance;
};

// Each row carries its own tolerances, so the 5 Btu/lb allowed at 0.5 psia does not hide a drift
// at the other pressures.
TEST(SteamAnchors, SaturationPropertiesMatchSteamTables) {
  const SaturationAnchor anchors[] = {
      {0.5f, 79.6f, 47.6f, 1096.3f, 1.0f, 5.0f},       // condenser range: the fits are weakest
      {1.0f, 101.7f, 69.7f, 1105.8f, 0.5f, 1.0f},      //
      {14.696f, 212.0f, 180.2f, 1150.5f, 0.5f, 1.5f},  // atmospheric
      {100.0f, 327.8f, 298.4f, 1187.2f, 0.5f, 1.5f},   //
      {400.0f, 444.6f, 424.2f, 1204.6f, 0.5f, 1.5f},   // extraction pressures
      {1000.0f, 544.6f, 542.4f, 1192.9f, 0.5f, 2.0f},  // throttle range
  };
  for (const SaturationAnchor& a : anchors) {
    SCOPED_TRACE(a.pressure);
    EXPECT_NEAR(sat_temp(a.pressure), a.temperature, a.temperature_tolerance);
    EXPECT_NEAR(sat_liquid_enthalpy(a.pressure), a.liquid_enthalpy, a.enthalpy_tolerance);
    EXPECT_NEAR(sat_vapor_enthalpy(a.pressure), a.vapor_enthalpy, a.enthalpy_tolerance);
  }
}

TEST(SteamAnchors, LiquidAndSuperheatedEnthalpiesMatchSteamTables) {
  struct Liquid {
    float temperature, enthalpy;
  };
  for (const Liquid& c : {Liquid{100.0f, 67.97f}, Liquid{212.0f, 180.17f}, Liquid{300.0f, 269.7f},
                          Liquid{400.0f, 375.1f}, Liquid{500.0f, 487.8f}}) {
    // At 212 F the rise above 32 F is 180, and 180 + (180 / 234.6)^4.325 is about 180.32, against
    // 180.17 in the table.
    EXPECT_NEAR(liquid_enthalpy(c.temperature), c.enthalpy, 0.5f) << c.temperature;
  }
  struct Superheated {
    float pressure, temperature, enthalpy, tolerance;
  };
  // The fit runs about 1 % low at high pressure and temperature.
  for (const Superheated& c :
       {Superheated{14.696f, 300.0f, 1192.8f, 1.5f}, Superheated{100.0f, 500.0f, 1279.1f, 1.5f},
        Superheated{200.0f, 600.0f, 1322.1f, 1.5f}, Superheated{400.0f, 700.0f, 1362.7f, 1.5f},
        Superheated{600.0f, 800.0f, 1407.7f, 1.5f},
        Superheated{1000.0f, 1000.0f, 1505.9f, 15.0f}}) {
    SCOPED_TRACE(c.pressure);
    EXPECT_NEAR(steam_enthalpy(c.pressure, c.temperature), c.enthalpy, c.tolerance);
  }
}

// The superheated case works out as (0.473 - 0.00003 x 1000) x 1460 x (1 - 0.1^0.238), about 273
// Btu/lb, which is why 277.3 needs a tolerance as wide as 8.
TEST(SteamAnchors, IsentropicDropsMatchSteamTables) {
  // 1000 psia, 1000 F (s = 1.6530) to 100 psia: about 1505.9 - 1228.6 Btu/lb.
  EXPECT_NEAR(superheat_isentropic_drop(1000.0f, 1000.0f, 100.0f), 277.3f, 8.0f);
  // Saturated vapour at 100 psia (s = 1.6026) to 1 psia, x = 0.7965: 1187.2 - 895.0.
  EXPECT_NEAR(wet_isentropic_drop(100.0f, 1.0f), 292.2f, 3.0f);
  // Saturated vapour at 400 psia (s = 1.4847) to 14.696 psia, x = 0.8117: 1204.6 - 967.8.
  EXPECT_NEAR(wet_isentropic_drop(400.0f, 14.696f), 236.8f, 4.0f);
}

// ln 1 is 0, so the polynomial terms in L vanish and exact comparison is possible.
TEST(SteamIdentities, AtOnePsiaOnlyTheConstantAndExtraTermsRemain) {
  EXPECT_EQ(sat_temp(1.0f), 101.77f);
  EXPECT_EQ(sat_vapor_enthalpy(1.0f), static_cast<float>(lit(1105.7f) + lit(0.55f)));
  // 69.864 - 0.8 / 1.011 is about 69.073; the cast rounds once, after the whole expression.
  EXPECT_EQ(sat_liquid_enthalpy(1.0f),
            static_cast<float>(lit(69.864f) - lit(0.8f) / (1 + lit(0.011f))));
}

TEST(SteamIdentities, PropertiesAtSaturationAndEqualPressures) {
  EXPECT_EQ(liquid_enthalpy(32.0f), 0.0f);
  for (const float p : {0.74f, 14.696f, 183.0f, 408.0f, 1390.0f}) {
    SCOPED_TRACE(p);
    const float ts = sat_temp(p);
    // At t = ts the superheat term is multiplied by 0, leaving the saturated vapour enthalpy bit
    // for bit.
    EXPECT_EQ(steam_enthalpy(p, ts), sat_vapor_enthalpy(p));
    // Below saturation the same line simply continues: the specific heat is at least 0.49, so 20 F
    // takes off at least 9.8 Btu/lb.
    EXPECT_LT(steam_enthalpy(p, ts - 20.0f), sat_vapor_enthalpy(p));
    // A pressure ratio of 1 gives a power of exactly 1, so the factor 1 - 1 removes the drop.
    EXPECT_EQ(superheat_isentropic_drop(p, 1000.0f, p), 0.0f);
    EXPECT_EQ(wet_isentropic_drop(p, p), 0.0f);
    EXPECT_EQ(saturation_margin(p, ts, p), 0.0f);
    EXPECT_EQ(enthalpy_residual(p, ts, sat_vapor_enthalpy(p)), 0.0f);
  }
}

// The margin is the saturation temperature at p2 minus the ideal-gas end temperature, both on the
// absolute scale. At 1 psia that is 561.77 - 1460 x (1 / 1390)^0.238, about 562 - 261 = +301.
TEST(SteamIdentities, SaturationMarginChangesSignWhereTheExpansionMeetsSaturation) {
  // From 1390 psia, 1000 F the ideal-gas line is superheated at 408 psia and wet at 1 psia.
  EXPECT_LT(saturation_margin(1390.0f, 1000.0f, 408.0f), 0.0f);
  EXPECT_GT(saturation_margin(1390.0f, 1000.0f, 1.0f), 0.0f);
  // A compression (p2 above p1) gives a negative drop, and is not refused.
  EXPECT_LT(superheat_isentropic_drop(400.0f, 700.0f, 1000.0f), 0.0f);
}

// The extended-precision reading: every function equals its formula evaluated in double
// precision (an independent, more precise evaluation) rounded to single precision once.
struct PressureTemperature {
  // psia and F.
  float p, t;
};

// Pressures must be above 0 and temperatures at least 32 F, because the formula test also passes t
// to liquid_enthalpy, which raises an error below that. The list is built on first use and the
// reference stays valid for the rest of the run.
const std::vector<PressureTemperature>& evaluation_points() {
  static const std::vector<PressureTemperature> points = {
      {0.74f, 120.0f},  {1.5f, 250.0f},    {12.9f, 417.0f},   {14.696f, 300.0f},
      {59.0f, 717.0f},  {165.0f, 1000.0f}, {183.0f, 508.8f},  {408.0f, 668.7f},
      {600.0f, 800.0f}, {1000.0f, 1000.f}, {1390.0f, 1000.f}, {1450.0f, 1000.0f},
      {3.3f, 150.0f},   {35.0f, 281.0f},   {77.7f, 333.3f},   {250.0f, 555.5f},
      {750.0f, 901.0f}, {1200.0f, 950.0f}, {0.9f, 101.0f},    {25.0f, 260.0f},
      {0.2f, 60.0f},    {0.5f, 90.0f},
  };
  return points;
}

// Saturation temperature and vapour enthalpy enter already rounded to single, so the comparison
// isolates the superheat term. The result stays in double: one caller rounds it, another subtracts
// h from it.
double steam_enthalpy_reference(float p, float t) {
  const float ts = sat_temp(p);
  return double(sat_vapor_enthalpy(p)) + (double(t) - double(ts)) * superheat_cp_reference(ts, t);
}

// From 100 to 1 psia, with table values: d = 226.1, d x (0.986 - 0.000335 d) = 205.8, times
// (1187.2 - 69.7) / 787.8 gives about 292 Btu/lb.
double wet_drop_reference(float p1, float p2) {
  const float ts1 = sat_temp(p1);
  const double d = double(ts1) - double(sat_temp(p2));
  return d * (double(0.986f) - double(0.000335f) * d) *
         (double(sat_vapor_enthalpy(p1)) - double(sat_liquid_enthalpy(p2))) / (double(ts1) + 460);
}

TEST(SteamExtendedPrecision, EachFormulaIsRoundedOnceFromItsExactValue) {
  for (const PressureTemperature& pt : evaluation_points()) {
    const float p = pt.p;
    const float t = pt.t;
    SCOPED_TRACE(p);
    EXPECT_EQ(sat_temp(p), static_cast<float>(sat_temp_reference(p)));
    EXPECT_EQ(sat_vapor_enthalpy(p), static_cast<float>(sat_vapor_enthalpy_reference(p)));
    EXPECT_EQ(sat_liquid_enthalpy(p), static_cast<float>(sat_liquid_enthalpy_reference(p)));
    const double rise = double(t) - 32;
    EXPECT_EQ(liquid_enthalpy(t),
              static_cast<float>(rise + std::pow(rise / double(234.6f), double(4.325f))));
    EXPECT_EQ(steam_enthalpy(p, t), static_cast<float>(steam_enthalpy_reference(p, t)));
    // p1 is the inlet and p the exit. The product is rounded to single here, so the reference must
    // divide by this p1 rather than assume a ratio of 2/3.
    const float p1 = 1.5f * p;
    const double factor = std::pow(double(p) / double(p1), double(0.238f));
    EXPECT_EQ(superheat_isentropic_drop(p1, t, p),
              static_cast<float>((double(0.473f) - double(0.00003f) * double(p1)) *
                                 (double(t) + 460) * (1 - factor)));
    EXPECT_EQ(wet_isentropic_drop(p1, p), static_cast<float>(wet_drop_reference(p1, p)));
    // A fixed inlet adds long expansions, and at the 1450 psia point a compression, where d is
    // negative.
    EXPECT_EQ(wet_isentropic_drop(1390.0f, p), static_cast<float>(wet_drop_reference(1390.0f, p)));
    EXPECT_EQ(saturation_margin(p1, t, p),
              static_cast<float>(double(sat_temp(p)) + 460 - (double(t) + 460) * factor));
  }
}

// Guards the test above: if single arithmetic gave the same digits at every point, exact equality
// there would prove nothing about the precision used.
TEST(SteamExtendedPrecision, SingleArithmeticWouldGiveOtherDigits) {
  // The same formulas evaluated in single precision differ from the functions in the last
  // digit at some of these points; the functions keep the once-rounded value checked above.
  int sat_temp_differences = 0;
  int steam_enthalpy_differences = 0;
  for (const PressureTemperature& pt : evaluation_points()) {
    // A float argument selects the float overload of std::log, and the f suffixes keep the
    // polynomial in single.
    const float L = std::log(pt.p);
    const float single_ts =
        101.77f + 32.943f * L + 2.8754f * L * L - 0.065997f * L * L * L + 0.043845f * L * L * L * L;
    if (single_ts != sat_temp(pt.p)) ++sat_temp_differences;
    // Taking ts and the vapour enthalpy from the functions means a difference counted here comes
    // from the superheat term alone.
    const float ts = sat_temp(pt.p);
    const float cp =
        0.49f + 0.0001f * std::exp(0.0288f * ts - 0.000018f * ts * ts - 0.0029f * pt.t);
    const float single_h = sat_vapor_enthalpy(pt.p) + (pt.t - ts) * cp;
    if (single_h != steam_enthalpy(pt.p, pt.t)) ++steam_enthalpy_differences;
  }
  EXPECT_GT(sat_temp_differences, 0);
  EXPECT_GT(steam_enthalpy_differences, 0);
}

TEST(SteamExtendedPrecision, ResidualKeepsFullPrecisionNearZero) {
  // With h = steam_enthalpy(p, t) the single-precision difference is exactly 0; the residual
  // is the rounding error of h itself, which the exit-temperature iteration needs to see.
  int nonzero = 0;
  for (const PressureTemperature& pt : evaluation_points()) {
    SCOPED_TRACE(pt.p);
    const float h = steam_enthalpy(pt.p, pt.t);
    const float residual = enthalpy_residual(pt.p, pt.t, h);
    EXPECT_EQ(steam_enthalpy(pt.p, pt.t) - h, 0.0f);
    const double exact = steam_enthalpy_reference(pt.p, pt.t) - double(h);
    // The relative part covers rounding the residual to single; the absolute part covers the
    // double reference's own error when the residual is nearly 0.
    EXPECT_NEAR(residual, exact, 1e-6 * std::fabs(exact) + 1e-12);
    // Half the gap to the next float is the most one rounding can lose: for h between 1024 and
    // 2048 the gap is 2^-13, so the limit is about 0.00006.
    EXPECT_LE(std::fabs(residual), 0.5f * (std::nextafter(h, 2 * h) - h));
    if (residual != 0.0f) ++nonzero;
  }
  EXPECT_GT(nonzero, 0);
}

// steam_error returns an empty string when nothing is raised, so each comparison also proves that
// an error occurred.
TEST(SteamErrors, LogarithmOfAPressureAtOrBelowZero) {
  EXPECT_EQ(steam_error([] { sat_temp(0.0f); }), MSG_ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(steam_error([] { sat_vapor_enthalpy(-1.0f); }), MSG_ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(steam_error([] { sat_liquid_enthalpy(0.0f); }), MSG_ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(steam_error([] { steam_enthalpy(0.0f, 500.0f); }), MSG_ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(steam_error([] { wet_isentropic_drop(0.0f, 1.0f); }), MSG_ILLEGAL_FUNCTION_CALL);
  // Negative zero counts as zero here, although it is reached as the exit pressure.
  EXPECT_EQ(steam_error([] { wet_isentropic_drop(100.0f, -0.0f); }), MSG_ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(steam_error([] { saturation_margin(100.0f, 500.0f, 0.0f); }),
            MSG_ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(steam_error([] { enthalpy_residual(-5.0f, 500.0f, 1200.0f); }),
            MSG_ILLEGAL_FUNCTION_CALL);
}

TEST(SteamErrors, NegativeBaseUnderTheRealPowers) {
  EXPECT_EQ(steam_error([] { liquid_enthalpy(31.99f); }), MSG_ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(steam_error([] { superheat_isentropic_drop(100.0f, 500.0f, -1.0f); }),
            MSG_ILLEGAL_FUNCTION_CALL);
  // The exit pressure is positive, so its logarithm is fine and the fault comes from the ratio,
  // -0.1.
  EXPECT_EQ(steam_error([] { saturation_margin(-100.0f, 500.0f, 10.0f); }),
            MSG_ILLEGAL_FUNCTION_CALL);
  // An exit pressure of 0 is a ratio of 0, whose power is 0: no fault.
  EXPECT_EQ(steam_error([] { superheat_isentropic_drop(100.0f, 500.0f, 0.0f); }), "");
}

TEST(SteamErrors, ZeroInletPressureInTheRatio) {
  EXPECT_EQ(steam_error([] { superheat_isentropic_drop(0.0f, 500.0f, 10.0f); }),
            MSG_DIVISION_BY_ZERO);
  EXPECT_EQ(steam_error([] { saturation_margin(0.0f, 500.0f, 10.0f); }), MSG_DIVISION_BY_ZERO);
  // 0 / 0 is an "Overflow".
  EXPECT_EQ(steam_error([] { superheat_isentropic_drop(0.0f, 500.0f, 0.0f); }), MSG_OVERFLOW);
}

TEST(SteamErrors, ValuesBeyondTheSingleRange) {
  // The exponential of the mean specific heat grows without bound far below saturation.
  EXPECT_EQ(steam_error([] { steam_enthalpy(1000.0f, -40000.0f); }), MSG_OVERFLOW);
  EXPECT_EQ(steam_error([] { enthalpy_residual(1000.0f, -40000.0f, 0.0f); }), MSG_OVERFLOW);
  // The 0.55 / p^2 term reaches about 5.5e39, past the single limit of about 3.4e38.
  EXPECT_EQ(steam_error([] { sat_vapor_enthalpy(1e-20f); }), MSG_OVERFLOW);
  // (1e30 / 234.6)^4.325 is near 1e119, which double could hold but single cannot.
  EXPECT_EQ(steam_error([] { liquid_enthalpy(1e30f); }), MSG_OVERFLOW);
}

}  // namespace
}  // namespace heatbal
