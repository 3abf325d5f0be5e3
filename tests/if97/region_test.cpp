// Region selection from (p, T), (p, h) and (p, s), on and beside the boundary lines.

#include "heatbal/if97/region.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "heatbal/if97/boundaries.hpp"
#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"

namespace heatbal::if97 {
namespace {

TEST(If97Region, PressureAndTemperatureOnAndBesideTheBoundaries) {
  struct Case {
    const char* where;
    double p, T;
    Region region;
  };
  // Computed instead of typed in, so that the pressure lies on the line to the last bit as
  // region_pt sees it. The factor 1 - 1e-12 then moves it by under 3e-12 MPa, enough to change the
  // region.
  const double on_saturation = saturation_pressure(500);
  const double on_b23 = b23_pressure(700);
  // A state exactly on a line belongs to one side: the saturation line and 623.15 K to the liquid,
  // B23 to the vapour. The saturation pressure at 273.15 K is about 0.000611 MPa, between the
  // 0.0006 and 0.0007 used here.
  const Case cases[] = {
      {"cold liquid", 3, 300, Region::liquid},
      {"steam at low pressure", 0.0035, 300, Region::vapour},
      {"on the saturation line", on_saturation, 500, Region::liquid},
      {"just below the saturation line", on_saturation * (1 - 1e-12), 500, Region::vapour},
      {"below psat(273.15 K)", 0.0006, MIN_TEMPERATURE, Region::vapour},
      {"above psat(273.15 K)", 0.0007, MIN_TEMPERATURE, Region::liquid},
      {"on 623.15 K at 100 MPa", 100, REGION_13_TEMPERATURE, Region::liquid},
      {"just above 623.15 K", 100, REGION_13_TEMPERATURE + 1e-9, Region::near_critical},
      {"on B23", on_b23, 700, Region::vapour},
      {"just above B23", on_b23 * (1 + 1e-12), 700, Region::near_critical},
      {"region 3 verification state", 25.5837018, 650, Region::near_critical},
      {"B23 ends at 863.15 K and 100 MPa", 100, B23_MAX_TEMPERATURE, Region::vapour},
      {"above 863.15 K", 100, 900, Region::vapour},
      {"supercritical, below B23", 23, 700, Region::vapour},
  };
  for (const Case& c : cases) EXPECT_EQ(region_pt(c.p, c.T), c.region) << c.where;
}

TEST(If97Region, EnthalpyAndEntropyPlaceAStateWhereItsTemperatureDoes) {
  // Single-phase states off the boundary lines: the region from (p, h) and from (p, s) is the
  // region from (p, T).
  for (const double p : {0.001, 0.1, 1.0, 4.0, 10.0, 16.6, 20.0, 22.064, 25.0, 50.0, 100.0}) {
    // The start of 273.45 K and the step of 7.1 K keep the temperatures off the fixed boundaries:
    // they pass 623.15 K between 621.35 and 628.45, and 863.15 K between 862.75 and 869.85.
    for (double T = MIN_TEMPERATURE + 0.3; T <= MAX_TEMPERATURE; T += 7.1) {
      const Properties state = properties_pt(p, T);
      EXPECT_EQ(region_ph(p, state.enthalpy), state.region) << p << " MPa, " << T << " K";
      EXPECT_EQ(region_ps(p, state.entropy), state.region) << p << " MPa, " << T << " K";
    }
  }
}

TEST(If97Region, TheSaturatedPhasesBoundTheTwoPhaseRegion) {
  // Below 16.53 MPa the liquid is region 1 and the vapour region 2; above, both are region 3.
  struct Case {
    double p;
    Region liquid, vapour;
  };
  // The pressures 16.5 and 17 MPa stand on either side of the change at 16.53 MPa.
  const Case cases[] = {
      {0.01, Region::liquid, Region::vapour},
      {10, Region::liquid, Region::vapour},
      {16.5, Region::liquid, Region::vapour},
      {17, Region::near_critical, Region::near_critical},
      {22, Region::near_critical, Region::near_critical},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    const Saturation s = saturation_at_pressure(c.p);
    // The saturated phases themselves count as single-phase states, so the ends hf and hg are
    // outside the two-phase region. The midpoint, with a quality of 0.5, is well inside it.
    EXPECT_EQ(region_ph(c.p, s.hf), c.liquid);
    EXPECT_EQ(region_ph(c.p, s.hg), c.vapour);
    EXPECT_EQ(region_ph(c.p, 0.5 * (s.hf + s.hg)), Region::two_phase);
    EXPECT_EQ(region_ps(c.p, s.sf), c.liquid);
    EXPECT_EQ(region_ps(c.p, s.sg), c.vapour);
    EXPECT_EQ(region_ps(c.p, 0.5 * (s.sf + s.sg)), Region::two_phase);
  }
}

TEST(If97Region, NoTwoPhaseRegionFromTheCriticalPressureOn) {
  for (const double p : {CRITICAL_PRESSURE, 23.0, 40.0}) {
    // These enthalpies span that of the critical point, near 2090 kJ/kg, where a two-phase answer
    // would be most likely. The critical pressure itself is included and must already give none.
    for (double h = 1500; h <= 2800; h += 10) {
      EXPECT_NE(region_ph(p, h), Region::two_phase) << p << " MPa, h " << h;
    }
  }
}

}  // namespace
}  // namespace heatbal::if97
