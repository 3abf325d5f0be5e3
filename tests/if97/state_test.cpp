// States from (p, h) and (p, s): round trips through the (p, T) properties in regions 1, 2 and
// 3, the wet region, and the quality reported in each region.

#include "heatbal/if97/state.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "heatbal/if97/boundaries.hpp"
#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"

namespace heatbal::if97 {
namespace {

// Pressures [MPa] across every region and sub-region boundary of the backward equations: the
// 2a limit (4 MPa), the start of B2bc (6.5 MPa), the saturation pressure at 623.15 K
// (16.53 MPa), the critical pressure, and region 3 up to 100 MPa.
const std::vector<double> PRESSURES = {0.0008, 0.001, 0.01, 0.1, 0.5,  1,  3,  4,  4.5,
                                       6,      6.6,   10,   16,  16.6, 18, 20, 22, 22.064,
                                       23,     25,    30,   40,  60,   80, 100};

std::vector<double> temperatures() {
  std::vector<double> T;
  for (double t = MIN_TEMPERATURE; t <= MAX_TEMPERATURE; t += 2.5) T.push_back(t);
  T.push_back(MAX_TEMPERATURE);
  return T;
}

// Within this distance [K] of the saturation line, of 623.15 K and of B23 the neighbouring
// basic equations agree only to IF97's consistency; those states have a test of their own.
constexpr double BOUNDARY_DISTANCE = 0.05;

bool near_a_boundary(double p, double T) {
  if (p <= CRITICAL_PRESSURE && p >= saturation_pressure(MIN_TEMPERATURE) &&
      std::abs(T - saturation_temperature(p)) < BOUNDARY_DISTANCE) {
    return true;
  }
  if (std::abs(T - REGION_13_TEMPERATURE) < BOUNDARY_DISTANCE) return true;
  return p >= b23_pressure(REGION_13_TEMPERATURE) &&
         std::abs(T - b23_temperature(p)) < BOUNDARY_DISTANCE;
}

// Temperature tolerance of a round trip [K]: regions 1 and 2 after refinement on the basic
// equation, region 3 after its iteration; the flat isobars near the critical point leave the
// region 3 temperature less well defined by h or s.
double temperature_tolerance(Region region) {
  return region == Region::near_critical ? 1e-8 : 1e-9;
}

TEST(If97State, TemperatureFromEnthalpyAndEntropyRoundTrips) {
  for (const double p : PRESSURES) {
    for (const double T : temperatures()) {
      if (near_a_boundary(p, T)) continue;
      SCOPED_TRACE(::testing::Message() << p << " MPa, " << T << " K");
      const Properties reference = properties_pt(p, T);
      const double tolerance = temperature_tolerance(reference.region);

      const State by_h = state_ph(p, reference.enthalpy);
      EXPECT_EQ(by_h.region, reference.region);
      EXPECT_NEAR(by_h.temperature, T, tolerance);
      EXPECT_NEAR(by_h.entropy, reference.entropy, 1e-10 * std::abs(reference.entropy) + 1e-12);
      EXPECT_NEAR(by_h.specific_volume, reference.specific_volume,
                  1e-9 * reference.specific_volume);

      const State by_s = state_ps(p, reference.entropy);
      EXPECT_EQ(by_s.region, reference.region);
      EXPECT_NEAR(by_s.temperature, T, tolerance);
      EXPECT_NEAR(by_s.enthalpy, reference.enthalpy, 1e-10 * std::abs(reference.enthalpy) + 1e-9);
    }
  }
}

TEST(If97State, StatesBesideTheRegionBoundariesLandOnTheRightSide) {
  // Just either side of a boundary the state is found in its own region, at a temperature
  // within IF97's consistency of the one it came from.
  struct Case {
    const char* boundary;
    double p;
    double T;
  };
  const double p_b23 = 60;
  const double T_b23 = b23_temperature(p_b23);
  const Case cases[] = {
      {"623.15 K at 50 MPa, region 1 side", 50, REGION_13_TEMPERATURE - 1e-3},
      {"623.15 K at 50 MPa, region 3 side", 50, REGION_13_TEMPERATURE + 1e-3},
      {"623.15 K at 20 MPa, region 3 side", 20, REGION_13_TEMPERATURE + 1e-3},
      {"B23 at 60 MPa, region 3 side", p_b23, T_b23 - 1e-3},
      {"B23 at 60 MPa, region 2 side", p_b23, T_b23 + 1e-3},
      {"saturation at 10 MPa, liquid side", 10, saturation_temperature(10) - 1e-3},
      {"saturation at 10 MPa, vapour side", 10, saturation_temperature(10) + 1e-3},
      {"saturation at 20 MPa, liquid side", 20, saturation_temperature(20) - 1e-3},
      {"saturation at 20 MPa, vapour side", 20, saturation_temperature(20) + 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boundary);
    const Properties reference = properties_pt(c.p, c.T);
    const State by_h = state_ph(c.p, reference.enthalpy);
    const State by_s = state_ps(c.p, reference.entropy);
    EXPECT_EQ(by_h.region, reference.region);
    EXPECT_EQ(by_s.region, reference.region);
    EXPECT_NEAR(by_h.temperature, c.T, 1e-6);
    EXPECT_NEAR(by_s.temperature, c.T, 1e-6);
  }
}

TEST(If97State, WetStatesAreMixturesOfTheSaturatedPhases) {
  for (const double p : {0.001, 0.1, 1.0, 10.0, 16.0, 18.0, 21.0, 22.0}) {
    const Saturation sat = saturation_at_pressure(p);
    for (const double x : {0.001, 0.25, 0.5, 0.9, 0.999}) {
      SCOPED_TRACE(::testing::Message() << p << " MPa, x = " << x);
      const State by_h = state_ph(p, sat.hf + x * (sat.hg - sat.hf));
      ASSERT_EQ(by_h.region, Region::two_phase);
      EXPECT_EQ(by_h.temperature, sat.temperature);
      EXPECT_NEAR(*by_h.quality, x, 1e-12);
      EXPECT_NEAR(by_h.entropy, sat.sf + x * (sat.sg - sat.sf), 1e-12 * sat.sg);
      EXPECT_NEAR(by_h.specific_volume, sat.vf + x * (sat.vg - sat.vf), 1e-12 * sat.vg);

      const State by_s = state_ps(p, sat.sf + x * (sat.sg - sat.sf));
      ASSERT_EQ(by_s.region, Region::two_phase);
      EXPECT_NEAR(*by_s.quality, x, 1e-12);
      EXPECT_NEAR(by_s.enthalpy, by_h.enthalpy, 1e-12 * sat.hg);
    }
  }
}

TEST(If97State, QualityIsZeroForLiquidOneForVapourAndAbsentAboveTheCriticalPressure) {
  struct Case {
    double p, T;
    std::optional<double> quality;
  };
  const Case cases[] = {
      {1, 400, 0.0},   // compressed liquid, region 1
      {1, 600, 1.0},   // superheated steam, region 2
      {20, 630, 0.0},  // liquid in region 3, below the critical pressure
      {20, 640, 1.0},  // vapour in region 3
      {20, 900, 1.0},  // region 2 above the critical temperature, below the critical pressure
      {30, 400, {}},   // region 1 above the critical pressure
      {30, 680, {}},   // region 3
      {30, 1000, {}},  // region 2
  };
  for (const Case& c : cases) {
    const Properties reference = properties_pt(c.p, c.T);
    EXPECT_EQ(state_ph(c.p, reference.enthalpy).quality, c.quality)
        << c.p << " MPa, " << c.T << " K";
    EXPECT_EQ(state_ps(c.p, reference.entropy).quality, c.quality)
        << c.p << " MPa, " << c.T << " K";
  }
}

TEST(If97State, JustBeyondTheEndsOfTheRangeIsOutOfRange) {
  for (const double p : {0.0001, 0.001, 1.0, 22.064, 100.0}) {
    const Properties coldest = properties_pt(p, MIN_TEMPERATURE);
    const Properties hottest = properties_pt(p, MAX_TEMPERATURE);
    EXPECT_THROW(state_ph(p, coldest.enthalpy - 1e-6), RangeError) << p;
    EXPECT_THROW(state_ph(p, hottest.enthalpy + 1e-6), RangeError) << p;
    EXPECT_THROW(state_ps(p, coldest.entropy - 1e-9), RangeError) << p;
    EXPECT_THROW(state_ps(p, hottest.entropy + 1e-9), RangeError) << p;
    EXPECT_THROW(region_ph(p, hottest.enthalpy + 1e-6), RangeError) << p;
    EXPECT_THROW(region_ps(p, coldest.entropy - 1e-9), RangeError) << p;
  }
}

TEST(If97State, ExtremesOfTheRangeAreStatesToo) {
  // The coldest and hottest state at a pressure bound the enthalpies and entropies accepted.
  for (const double p : {0.0001, 0.001, 1.0, 22.064, 100.0}) {
    for (const double T : {MIN_TEMPERATURE, MAX_TEMPERATURE}) {
      const Properties reference = properties_pt(p, T);
      EXPECT_NEAR(state_ph(p, reference.enthalpy).temperature, T, 1e-9) << p << " MPa, " << T;
      EXPECT_NEAR(state_ps(p, reference.entropy).temperature, T, 1e-9) << p << " MPa, " << T;
    }
  }
}

}  // namespace
}  // namespace heatbal::if97
