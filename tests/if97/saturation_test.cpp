// The saturation line and the saturated phases: identities that need no reference data.

#include "heatbal/if97/saturation.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/errors.hpp"

namespace heatbal::if97 {
namespace {

TEST(If97Saturation, TemperatureAndPressureEquationsInvertEachOther) {
  for (double T = MIN_TEMPERATURE; T < CRITICAL_TEMPERATURE; T += 0.01) {
    ASSERT_NEAR(saturation_temperature(saturation_pressure(T)), T, 1e-9) << T;
  }
  for (double p = saturation_pressure(MIN_TEMPERATURE); p < CRITICAL_PRESSURE; p *= 1.01) {
    ASSERT_NEAR(saturation_pressure(saturation_temperature(p)), p, 1e-12 * p) << p;
  }
  EXPECT_NEAR(saturation_temperature(CRITICAL_PRESSURE), CRITICAL_TEMPERATURE, 1e-6);
}

TEST(If97Saturation, PhasesAtPressureAndAtTemperatureAreTheSame) {
  for (const double T : {280.0, 373.15, 500.0, 623.0, 630.0, 645.0, 647.0}) {
    const Saturation by_T = saturation_at_temperature(T);
    const Saturation by_p = saturation_at_pressure(by_T.pressure);
    EXPECT_NEAR(by_p.temperature, T, 1e-9);
    EXPECT_NEAR(by_p.hf, by_T.hf, 1e-6) << T;
    EXPECT_NEAR(by_p.hg, by_T.hg, 1e-6) << T;
    EXPECT_EQ(saturated_liquid_enthalpy(T), by_T.hf) << T;
  }
}

TEST(If97Saturation, PhasesAreInEquilibriumAndDistinctUpToTheCriticalPoint) {
  // The Gibbs free energies of the two phases agree to IF97's consistency (0.0115 kJ/kg at
  // worst), and the vapour lies above the liquid in h, s and v; a wrong root of region 3 (the
  // middle one or the other phase's) breaks one or the other.
  double previous_latent_heat = 1e9;
  for (double T = MIN_TEMPERATURE; T < CRITICAL_TEMPERATURE - 0.01; T += 0.05) {
    const Saturation s = saturation_at_temperature(T);
    const double gf = s.hf - T * s.sf;
    const double gg = s.hg - T * s.sg;
    ASSERT_NEAR(gf, gg, 0.02) << T;
    ASSERT_GT(s.hg - s.hf, 1.0) << T;
    ASSERT_GT(s.sg, s.sf) << T;
    ASSERT_GT(s.vg, s.vf) << T;
    ASSERT_LT(s.hg - s.hf, previous_latent_heat) << T;  // the latent heat falls to 0
    previous_latent_heat = s.hg - s.hf;
  }
}

TEST(If97Saturation, RegionsOneTwoAndThreeHandOverAt623K) {
  // Below psat(623.15 K) the saturated phases come from regions 1 and 2, above it from region 3;
  // across the handover they agree to IF97's consistency between its regions (there: 0.04
  // kJ/kg in h, 1.02e-4 relative in v).
  const double p = saturation_pressure(REGION_13_TEMPERATURE);
  const Saturation below = saturation_at_pressure(p * (1 - 1e-12));
  const Saturation above = saturation_at_pressure(p * (1 + 1e-12));
  EXPECT_NEAR(below.hf, above.hf, 0.05);
  EXPECT_NEAR(below.hg, above.hg, 0.05);
  EXPECT_NEAR(below.sf, above.sf, 1e-4);
  EXPECT_NEAR(below.sg, above.sg, 1e-4);
  EXPECT_NEAR(below.vf, above.vf, 2e-4 * below.vf);
  EXPECT_NEAR(below.vg, above.vg, 2e-4 * below.vg);
}

TEST(If97Saturation, LiquidAndVapourMeetAtTheCriticalPoint) {
  const Saturation critical = saturation_at_pressure(CRITICAL_PRESSURE);
  EXPECT_NEAR(critical.hf, critical.hg, 1e-3);
  EXPECT_NEAR(1 / critical.vf, CRITICAL_DENSITY, 0.5);
  // 1 kPa below it the phases are apart, the liquid denser than the critical density.
  const Saturation close = saturation_at_pressure(CRITICAL_PRESSURE - 0.001);
  EXPECT_GT(close.hg - close.hf, 5.0);
  EXPECT_GT(1 / close.vf, CRITICAL_DENSITY);
  EXPECT_LT(1 / close.vg, CRITICAL_DENSITY);
}

TEST(If97Saturation, NoSaturationAboveTheCriticalPointOrBelowTheRange) {
  EXPECT_THROW(saturation_temperature(CRITICAL_PRESSURE * (1 + 1e-12)), RangeError);
  EXPECT_THROW(saturation_at_pressure(25), RangeError);
  EXPECT_THROW(saturation_pressure(CRITICAL_TEMPERATURE + 1e-9), RangeError);
  EXPECT_THROW(saturation_at_temperature(700), RangeError);
  EXPECT_THROW(saturation_temperature(0.0006), RangeError);  // below psat(273.15 K)
  EXPECT_THROW(saturation_pressure(273.0), RangeError);
  EXPECT_NO_THROW(saturation_at_temperature(MIN_TEMPERATURE));
  EXPECT_NO_THROW(saturation_at_pressure(saturation_pressure(MIN_TEMPERATURE)));
}

}  // namespace
}  // namespace heatbal::if97
