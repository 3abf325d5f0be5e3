// The edges of the range where iterations are hardest: the saturation line just below the
// critical pressure (where region 3's three roots of an isotherm lie within a fraction of a
// kg/m3), states around the critical point (where cp is near 1e10 and a temperature pins little
// down), and steam below 10 Pa (where the backward equations start far off). Each result is
// checked against the basic equations themselves (checked in turn against the release's
// verification values), not against the code under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"
#include "heatbal/if97/state.hpp"
#include "heatbal/if97/us.hpp"

namespace heatbal::if97 {
namespace {

// Below the critical pressure by these amounts [MPa]: where the isotherm at Tsat crosses psat
// three times with the roots less than one kg/m3 apart (1e-5 and about it), where the roots are
// wider apart, and closer to the critical point, where the equation of region 3 meets psat once.
const double BELOW_CRITICAL[] = {1e-3, 1e-4, 3e-5, 1.3e-5, 1.1e-5, 1e-5,
                                 9e-6, 8e-6, 5e-6, 1e-6,   1e-7,   1e-9};

// p3(rho, T) - p on a grid of densities from -> to, step: the extreme value with the sign
// opposite to sign (0 when none has it), so a root between from and to shows up.
double wrong_sign_on_grid(double from, double to, double T, double p, double sign) {
  const double step = from < to ? 1e-3 : -1e-3;
  double worst = 0;
  for (double rho = from; (to - rho) * step > 0; rho += step) {
    const double f = region3(rho, T).pressure - p;
    if (f * sign < 0 && std::abs(f) > std::abs(worst)) worst = f;
  }
  return worst;
}

TEST(If97Edges, SaturatedPhasesNextToTheCriticalPointAreTheOuterRootsOfTheIsotherm) {
  for (const double below : BELOW_CRITICAL) {
    const double p = CRITICAL_PRESSURE - below;
    SCOPED_TRACE(::testing::Message() << below << " MPa below the critical pressure");
    const Saturation sat = saturation_at_pressure(p);
    const double rho_g = 1 / sat.vg;
    const double rho_f = 1 / sat.vf;
    // Both are roots of the basic equation at the saturation temperature.
    EXPECT_NEAR(region3(rho_g, sat.temperature).pressure, p, 1e-12 * p);
    EXPECT_NEAR(region3(rho_f, sat.temperature).pressure, p, 1e-12 * p);
    // The vapour is the smallest root: p3 stays below p on the densities under it, down to
    // well outside the loop; the liquid the largest: p3 stays above p beyond it.
    EXPECT_EQ(wrong_sign_on_grid(rho_g - 1e-3, 300, sat.temperature, p, -1), 0);
    EXPECT_EQ(wrong_sign_on_grid(rho_f + 1e-3, 345, sat.temperature, p, 1), 0);
    EXPECT_LE(rho_g, rho_f);
    EXPECT_LE(sat.hf, sat.hg);
    EXPECT_LE(sat.sf, sat.sg);
    // The phases are the values of the basic equation at those densities.
    const Properties vapour = region3(rho_g, sat.temperature);
    EXPECT_NEAR(sat.hg, vapour.enthalpy, 1e-12 * vapour.enthalpy);
    EXPECT_NEAR(sat.sg, vapour.entropy, 1e-12 * vapour.entropy);
  }
}

TEST(If97Edges, BelowTheCriticalTemperatureTheIsothermFallsAtTheCriticalDensity) {
  // The density search relies on this: the loop of every subcritical isotherm of region 3
  // spans the critical density, so a walk towards it meets the loop, however narrow.
  const double temperatures[] = {623.15, 630, 640, 645, 647, 647.09, 647.0959, 647.09599};
  for (const double T : temperatures) {
    const double epsilon = 1e-4;
    EXPECT_LT(region3(CRITICAL_DENSITY + epsilon, T).pressure,
              region3(CRITICAL_DENSITY - epsilon, T).pressure)
        << T << " K";
  }
}

TEST(If97Edges, WetStatesNextToTheCriticalPointHaveTheQualityOfTheirPhases) {
  // Half way between the saturated phases, by enthalpy and by entropy.
  for (const double below : BELOW_CRITICAL) {
    const double p = CRITICAL_PRESSURE - below;
    SCOPED_TRACE(::testing::Message() << below << " MPa below the critical pressure");
    const Saturation sat = saturation_at_pressure(p);
    if (!(sat.hg - sat.hf > 1e-6)) continue;  // the phases are one there
    const State by_h = state_ph(p, 0.5 * (sat.hf + sat.hg));
    ASSERT_EQ(by_h.region, Region::two_phase);
    EXPECT_NEAR(*by_h.quality, 0.5, 1e-9);
    const State by_s = state_ps(p, 0.5 * (sat.sf + sat.sg));
    ASSERT_EQ(by_s.region, Region::two_phase);
    EXPECT_NEAR(*by_s.quality, 0.5, 1e-9);
  }
}

// States about the critical point given by (p, T), found again by (p, h) and (p, s): the state
// returned must give back p and the value asked for through the basic equation of region 3.
TEST(If97Edges, StatesAboutTheCriticalPointMeetTheValueAskedFor) {
  const double pressure_offsets[] = {-1.3e-5, -1e-5, -3e-6, -1e-7, 0, 1e-7, 3e-6, 1.3e-5, 1e-3};
  const double temperature_offsets[] = {-1e-2, -1e-3, -1e-4, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 0.1};
  for (const double dp : pressure_offsets) {
    for (const double dT : temperature_offsets) {
      const double p = CRITICAL_PRESSURE + dp;
      const double T = CRITICAL_TEMPERATURE + dT;
      SCOPED_TRACE(::testing::Message() << "p = pc + " << dp << " MPa, T = Tc + " << dT << " K");
      const Properties reference = properties_pt(p, T);
      if (reference.region != Region::near_critical) continue;

      const State by_h = state_ph(p, reference.enthalpy);
      ASSERT_EQ(by_h.region, Region::near_critical);
      const Properties at_h = region3(1 / by_h.specific_volume, by_h.temperature);
      EXPECT_NEAR(at_h.pressure, p, 1e-11 * p);
      EXPECT_NEAR(at_h.enthalpy, reference.enthalpy, 1e-9);
      EXPECT_NEAR(by_h.entropy, reference.entropy, 1e-9);

      const State by_s = state_ps(p, reference.entropy);
      ASSERT_EQ(by_s.region, Region::near_critical);
      const Properties at_s = region3(1 / by_s.specific_volume, by_s.temperature);
      EXPECT_NEAR(at_s.pressure, p, 1e-11 * p);
      EXPECT_NEAR(at_s.entropy, reference.entropy, 1e-12);
      EXPECT_NEAR(by_s.enthalpy, reference.enthalpy, 1e-9);
    }
  }
}

TEST(If97Edges, SteamBelowTenPascalRoundTrips) {
  // From 10 Pa down to 1e-6 Pa, across the whole range of temperatures: the backward equations
  // start far off there, and the state must still come back.
  const double pressures[] = {1e-5, 4.6e-6, 1e-6, 1e-7, 1e-9, 8.6524e-12, 1e-12};  // MPa
  const double temperatures[] = {273.15, 289.969, 332.69, 382.276, 600, 781.335, 1002.24, 1073.15};
  for (const double p : pressures) {
    for (const double T : temperatures) {
      SCOPED_TRACE(::testing::Message() << p << " MPa, " << T << " K");
      const Properties reference = properties_pt(p, T);
      const State by_s = state_ps(p, reference.entropy);
      EXPECT_NEAR(by_s.temperature, T, 1e-9);
      // (At the ends of the range the temperature found may lie a rounding outside it.)
      const double T_s = std::clamp(by_s.temperature, MIN_TEMPERATURE, MAX_TEMPERATURE);
      EXPECT_NEAR(region2(p, T_s).entropy, reference.entropy, 1e-12);
      const State by_h = state_ph(p, reference.enthalpy);
      EXPECT_NEAR(by_h.temperature, T, 1e-9);
      const double T_h = std::clamp(by_h.temperature, MIN_TEMPERATURE, MAX_TEMPERATURE);
      EXPECT_NEAR(region2(p, T_h).enthalpy, reference.enthalpy, 1e-9);
    }
  }
}

std::string range_error_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const RangeError& error) {
    return error.what();
  }
  return "(no RangeError)";
}

TEST(If97Edges, AValueJustBeyondTheRangeShowsTheDigitsThatPutItThere) {
  struct Case {
    const char* call;
    std::function<void()> function;
    const char* message;
  };
  const Case cases[] = {
      {"US temperature", [] { us::properties_pt(1450, 1472.0001); },
       "IF97: temperature 1472.0001 F at 1450 psia is above the range 32 to 1472 F"},
      {"US temperature below", [] { us::properties_pt(1450, 31.99999); },
       "IF97: temperature 31.99999 F at 1450 psia is below the range 32 to 1472 F"},
      {"SI temperature", [] { properties_pt(10, 1073.1500001); },
       "IF97: temperature 1073.1500001 K at 10 MPa is above the range 273.15 to 1073.15 K"},
      {"pressure", [] { properties_pt(100.000000001, 500); },
       "IF97: pressure 100.000000001 MPa is above the highest pressure 100 MPa"},
      {"saturation pressure", [] { saturation_at_pressure(22.0640000001); },
       "IF97: no saturation at pressure 22.0640000001 MPa: it is above the critical pressure "
       "22.064 MPa"},
      {"saturation temperature", [] { saturation_pressure(647.0960001); },
       "IF97: no saturation at temperature 647.0960001 K: it is above the critical temperature "
       "647.096 K"},
      {"far beyond keeps six digits", [] { us::properties_pt(1450, 1700); },
       "IF97: temperature 1700 F at 1450 psia is above the range 32 to 1472 F"},
  };
  for (const Case& c : cases) EXPECT_EQ(range_error_of(c.function), c.message) << c.call;

  // An enthalpy a hair above the hottest state at its pressure: the number shown exceeds the
  // limit shown.
  const double hottest = properties_pt(10, MAX_TEMPERATURE).enthalpy;
  const std::string message = range_error_of([&] { state_ph(10, hottest * (1 + 1e-12)); });
  const std::string prefix = "IF97: enthalpy ";
  ASSERT_EQ(message.rfind(prefix, 0), 0) << message;
  EXPECT_GT(std::strtod(message.c_str() + prefix.size(), nullptr), hottest) << message;
  EXPECT_NE(message.find("is above the range 10.0693 to 4114.73 kJ/kg"), std::string::npos)
      << message;
}

}  // namespace
}  // namespace heatbal::if97
