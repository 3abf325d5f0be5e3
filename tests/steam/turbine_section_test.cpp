#include "steam/turbine_section.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "steam/extended_math.hpp"
#include "steam/newton_iteration.hpp"
#include "steam/section_iterations.hpp"
#include "steam/steam_properties.hpp"
#include "steam_test_support.hpp"
#include "support/evaluation_printer.hpp"

namespace heatbal {

namespace {

using steam_testing::steam_error;

using ExitState = SectionExit;

// Expands with `start` as the exit temperature the state held before.
ExitState expand(float efficiency, float p1, float t1, float h1, float p2, float start = 0.0f) {
  return expand_section(efficiency, SectionInlet{p1, t1, h1}, p2, start);
}

enum class Path {
  superheated,                 // exit at or above the crossing pressure
  superheated_below_crossing,  // isentropic line wet, actual exit superheated
  wet,                         // exit below the crossing pressure, at most saturated
  wet_inlet,
};

struct Section {
  const char* name;
  float p1, t1, p2, efficiency;
  Path path;
};

void PrintTo(const Section& section, std::ostream* out) {
  *out << section.name;
}

// Sections of a reheat unit: throttle 1390 psia / 1000 F, hot reheat 165 psia / 1000 F.
const Section kSections[] = {
    {"HP to heater 1", 1390.0f, 1000.0f, 408.0f, 0.86f, Path::superheated},
    {"HP to heater 2", 1390.0f, 1000.0f, 183.0f, 0.86f, Path::superheated},
    {"IP to heater 3", 165.0f, 1000.0f, 59.0f, 0.86f, Path::superheated},
    {"IP to heater 4", 165.0f, 1000.0f, 12.9f, 0.86f, Path::superheated},
    {"LP to 1.5 psia", 165.0f, 1000.0f, 1.5f, 0.86f, Path::superheated_below_crossing},
    {"LP to exhaust", 165.0f, 1000.0f, 0.74f, 0.86f, Path::wet},
    {"isentropic to exhaust", 165.0f, 1000.0f, 0.74f, 1.0f, Path::wet},
    {"isentropic to heater 2", 1390.0f, 1000.0f, 183.0f, 1.0f, Path::superheated},
    {"no reheat to exhaust", 1390.0f, 1000.0f, 0.74f, 0.86f, Path::wet},
    {"no reheat, poor efficiency", 1390.0f, 1000.0f, 3.0f, 0.5f, Path::superheated_below_crossing},
    {"saturated inlet", 1390.0f, sat_temp(1390.0f), 183.0f, 0.86f, Path::wet},
    {"wet inlet", 100.0f, 300.0f, 14.696f, 0.86f, Path::wet_inlet},
};

// A superheated inlet is on the steam line; a wet inlet is described by its enthalpy alone.
float inlet_enthalpy(const Section& s) {
  return s.path == Path::wet_inlet ? 1100.0f : steam_enthalpy(s.p1, s.t1);
}

class TurbineSectionPaths : public ::testing::TestWithParam<Section> {};

TEST_P(TurbineSectionPaths, DropQualityAndTemperatureFollowThePath) {
  const Section& s = GetParam();
  const float h1 = inlet_enthalpy(s);
  const ExitState exit = expand(s.efficiency, s.p1, s.t1, h1, s.p2);
  const float hf2 = sat_liquid_enthalpy(s.p2);
  const float hg2 = sat_vapor_enthalpy(s.p2);
  const ext eff = ext(s.efficiency);

  float drop = 0;
  if (s.path == Path::wet_inlet) {
    ASSERT_LT(s.t1, sat_temp(s.p1));
    drop = static_cast<float>((ext(h1) - hf2) / (ext(sat_vapor_enthalpy(s.p1)) - hf2) *
                              wet_isentropic_drop(s.p1, s.p2) * eff);
  } else {
    const float crossing = find_crossing_pressure(s.p1, s.t1);
    EXPECT_NEAR(saturation_margin(s.p1, s.t1, crossing), 0.0f, 0.05f);
    if (s.path == Path::superheated) {
      ASSERT_GE(s.p2, crossing);
      drop = static_cast<float>(superheat_isentropic_drop(s.p1, s.t1, s.p2) * eff);
      // The exit iteration starts from the ideal-gas isentropic end temperature.
      const float start = static_cast<float>(
          (ext(s.t1) + 460) * std::pow(ext(s.p2) / ext(s.p1), lit(0.238f)) - 460);
      EXPECT_EQ(exit.temperature,
                find_exit_temperature(s.p2, start, static_cast<float>(ext(h1) - drop)));
    } else {
      ASSERT_LT(s.p2, crossing);
      drop = static_cast<float>((ext(superheat_isentropic_drop(s.p1, s.t1, crossing)) +
                                 wet_isentropic_drop(crossing, s.p2)) *
                                eff);
    }
  }
  EXPECT_EQ(exit.enthalpy, static_cast<float>(ext(h1) - drop));
  EXPECT_LT(exit.enthalpy, h1);
  EXPECT_LE(exit.quality, 1.0f);

  const bool superheated_exit =
      s.path == Path::superheated || s.path == Path::superheated_below_crossing;
  EXPECT_EQ(superheated_exit, exit.enthalpy > hg2);
  if (superheated_exit) {
    EXPECT_EQ(exit.quality, 1.0f);
    EXPECT_GT(exit.temperature, sat_temp(s.p2));
    EXPECT_LT(exit.temperature, s.t1);
    // Converged: the residual is within what a step below the tolerance leaves.
    EXPECT_LT(std::fabs(enthalpy_residual(s.p2, exit.temperature, exit.enthalpy)),
              REL_TOL * exit.temperature);
  } else {
    EXPECT_EQ(exit.temperature, sat_temp(s.p2));
    EXPECT_EQ(exit.quality,
              std::min(1.0f, static_cast<float>((ext(exit.enthalpy) - hf2) / (ext(hg2) - hf2))));
  }
}

std::string section_name(const ::testing::TestParamInfo<Section>& param) {
  std::string name = param.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(PlantSections, TurbineSectionPaths, ::testing::ValuesIn(kSections),
                         section_name);

TEST(TurbineSectionStartValue, OnlyTheWetLineWithSuperheatedExitReadsIt) {
  for (const Section& s : kSections) {
    SCOPED_TRACE(s.name);
    const float h1 = inlet_enthalpy(s);
    const ExitState first = expand(s.efficiency, s.p1, s.t1, h1, s.p2, 0.0f);
    const ExitState again = expand(s.efficiency, s.p1, s.t1, h1, s.p2, first.temperature);
    EXPECT_EQ(again.enthalpy, first.enthalpy);
    EXPECT_EQ(again.quality, first.quality);
    if (s.path == Path::superheated_below_crossing) {
      // From 0 F after start-up, from the previous result later: the same temperature within
      // the relative tolerance.
      EXPECT_EQ(first.temperature, find_exit_temperature(s.p2, 0.0f, first.enthalpy));
      EXPECT_EQ(again.temperature, find_exit_temperature(s.p2, first.temperature, first.enthalpy));
      EXPECT_NEAR(again.temperature, first.temperature, REL_TOL * first.temperature);
    } else {
      EXPECT_EQ(again.temperature, first.temperature);
      EXPECT_EQ(expand(s.efficiency, s.p1, s.t1, h1, s.p2, 12345.0f).temperature,
                first.temperature);
    }
  }
}

TEST(TurbineSectionIdentities, EqualPressuresAndZeroEfficiencyKeepTheInletEnthalpy) {
  const float h1 = steam_enthalpy(1390.0f, 1000.0f);
  const ExitState same_pressure = expand(0.86f, 1390.0f, 1000.0f, h1, 1390.0f);
  EXPECT_EQ(same_pressure.enthalpy, h1);
  EXPECT_EQ(same_pressure.quality, 1.0f);
  EXPECT_NEAR(same_pressure.temperature, 1000.0f, REL_TOL * 1000.0f);

  for (const Section& s : kSections) {
    SCOPED_TRACE(s.name);
    const float inlet = inlet_enthalpy(s);
    EXPECT_EQ(expand(0.0f, s.p1, s.t1, inlet, s.p2).enthalpy, inlet);
  }
}

TEST(TurbineSectionIdentities, SaturatedInletCrossesNearItsOwnPressure) {
  const float p1 = 1390.0f;
  const float t1 = sat_temp(p1);
  EXPECT_NEAR(find_crossing_pressure(p1, t1), p1, 0.002f * p1);
  // An inlet enthalpy off the vapour line tells the superheated-inlet drop from the wet-inlet
  // one, which would scale the drop by the inlet enthalpy.
  const float h1 = sat_vapor_enthalpy(p1) - 50.0f;
  const float crossing = find_crossing_pressure(p1, t1);
  const float drop = static_cast<float>(
      (ext(superheat_isentropic_drop(p1, t1, crossing)) + wet_isentropic_drop(crossing, 183.0f)) *
      ext(0.86f));
  EXPECT_EQ(expand(0.86f, p1, t1, h1, 183.0f).enthalpy, static_cast<float>(ext(h1) - drop));
}

TEST(TurbineSectionIdentities, TheCrossingPressureItselfIsStillSuperheated) {
  const float p1 = 165.0f;
  const float t1 = 1000.0f;
  const float h1 = steam_enthalpy(p1, t1);
  const float crossing = find_crossing_pressure(p1, t1);
  const ExitState at_crossing = expand(0.86f, p1, t1, h1, crossing);
  EXPECT_EQ(
      at_crossing.enthalpy,
      static_cast<float>(
          h1 - ext(static_cast<float>(superheat_isentropic_drop(p1, t1, crossing) * ext(0.86f)))));
  // The exit iteration starts from the isentropic end temperature, not from the entry value.
  EXPECT_EQ(expand(0.86f, p1, t1, h1, crossing, 900.0f).temperature, at_crossing.temperature);
  // Just below it the wet drop joins in, and starts from 0.
  const float below = std::nextafter(crossing, 0.0f);
  const ExitState just_below = expand(0.86f, p1, t1, h1, below);
  const float drop = static_cast<float>(
      (ext(superheat_isentropic_drop(p1, t1, crossing)) + wet_isentropic_drop(crossing, below)) *
      ext(0.86f));
  EXPECT_EQ(just_below.enthalpy, static_cast<float>(ext(h1) - drop));
  EXPECT_NEAR(just_below.enthalpy, at_crossing.enthalpy, 0.01f);
}

TEST(TurbineSectionIdentities, ExitAboveTheInletCompresses) {
  const float h1 = steam_enthalpy(400.0f, 700.0f);
  const ExitState exit = expand(0.86f, 400.0f, 700.0f, h1, 600.0f);
  EXPECT_GT(exit.enthalpy, h1);
  EXPECT_GT(exit.temperature, 700.0f);
  EXPECT_EQ(exit.quality, 1.0f);
}

TEST(TurbineSectionIdentities, WetInletQualityIsCappedAboveAndFreeBelow) {
  // Above hg at the exit: saturation temperature and quality 1, no exit-temperature iteration.
  const ExitState dry = expand(0.86f, 100.0f, 300.0f, 1250.0f, 80.0f);
  EXPECT_GT(dry.enthalpy, sat_vapor_enthalpy(80.0f));
  EXPECT_EQ(dry.temperature, sat_temp(80.0f));
  EXPECT_EQ(dry.quality, 1.0f);
  // Below hf at the exit the quality comes out negative and is returned as computed.
  const ExitState subcooled = expand(0.86f, 100.0f, 300.0f, 150.0f, 14.696f);
  EXPECT_LT(subcooled.quality, 0.0f);
  EXPECT_EQ(subcooled.temperature, sat_temp(14.696f));
}

TEST(TurbineSectionErrors, StronglySuperheatedLowPressureInletLeavesTheFits) {
  // The first crossing-pressure step carries the iterate below 0 psia.
  EXPECT_EQ(
      steam_error([] { expand(0.86f, 20.0f, 1200.0f, steam_enthalpy(20.0f, 1200.0f), 5.0f); }),
      MSG_ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(steam_error([] { expand(0.86f, 0.0f, 1000.0f, 1500.0f, 5.0f); }),
            MSG_ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(steam_error([] { expand(0.86f, 165.0f, 1000.0f, 1519.0f, 0.0f); }),
            MSG_ILLEGAL_FUNCTION_CALL);
}

TEST(TurbineSectionErrors, WanderingCrossingIterationIsReported) {
  // Near saturation above the critical pressure the margin fit folds over and the
  // crossing-pressure iteration wanders for ever instead of converging.
  const float p1 = 3897.26636f;
  const float t1 = 745.148743f;
  ASSERT_GE(t1, sat_temp(p1));
  EXPECT_EQ(steam_error([&] { expand(0.86f, p1, t1, 1300.0f, 1000.0f); }), MSG_NO_CONVERGENCE);
}

// The bounded Newton step on its own, with residuals chosen to reach each outcome, in both
// evaluations.
constexpr NewtonSites kSites{1, 2, 3, 4, 5};

class TurbineSectionNewton : public ::testing::TestWithParam<PropertyEvaluation> {};

INSTANTIATE_TEST_SUITE_P(Evaluations, TurbineSectionNewton,
                         ::testing::Values(PropertyEvaluation::fast, PropertyEvaluation::extended),
                         [](const ::testing::TestParamInfo<PropertyEvaluation>& evaluation) {
                           return evaluation.param == PropertyEvaluation::fast ? "fast"
                                                                               : "extended";
                         });

TEST_P(TurbineSectionNewton, StepIsTheForwardDifferenceNewtonStep) {
  // Residuals 1 and 1.5 one DIFF_STEP apart: step = 1 / 0.5 x DIFF_STEP = 0.002.
  NewtonIteration iteration(kSites, GetParam());
  float x = 100.0f;
  EXPECT_TRUE(iteration.advance(x, 1.0f, 1.5f));  // 0.002 is below 0.001 x 99.998
  EXPECT_EQ(x, static_cast<float>(100 - ext(0.002f)));
  x = 1.0f;
  EXPECT_FALSE(iteration.advance(x, 1.0f, 1.5f));  // but not below 0.001 x 0.998
  EXPECT_EQ(x, static_cast<float>(1 - ext(0.002f)));
  x = 1.0f;
  iteration.advance(x, 1.0f, 0.5f);  // a falling residual moves x up
  EXPECT_EQ(x, static_cast<float>(1 + ext(0.002f)));
  EXPECT_EQ(iteration.shifted(50.0f), 50.001f);
  // Residuals far apart in magnitude (their difference not exact in double), a step beside an
  // iterate too small to move it, and a step far larger than it.
  x = 3.0f;
  iteration.advance(x, 1e-30f, 3e8f);
  EXPECT_EQ(x,
            static_cast<float>(3 - ext(static_cast<float>(ext(1e-30f) / (ext(3e8f) - ext(1e-30f)) *
                                                          lit(DIFF_STEP)))));
  x = 1e30f;
  iteration.advance(x, 1.0f, 1.5f);
  EXPECT_EQ(x, 1e30f);
  x = 1e-30f;
  iteration.advance(x, 1.0f, 1.5f);
  EXPECT_EQ(x, static_cast<float>(ext(1e-30f) - ext(0.002f)));
  EXPECT_EQ(iteration.shifted(1e-30f), static_cast<float>(ext(1e-30f) + lit(DIFF_STEP)));
}

TEST_P(TurbineSectionNewton, EqualResidualsAreAZeroDivisor) {
  NewtonIteration iteration(kSites, GetParam());
  float x = 10.0f;
  EXPECT_EQ(steam_error([&] { iteration.advance(x, 1.0f, 1.0f); }), MSG_DIVISION_BY_ZERO);
  EXPECT_EQ(steam_error([&] { iteration.advance(x, 0.0f, 0.0f); }), MSG_OVERFLOW);
}

TEST_P(TurbineSectionNewton, BoundAndNotANumberReportNoConvergence) {
  NewtonIteration iteration(kSites, GetParam());
  float x = 0.0f;
  // A zero residual at x = 0 gives a zero step, which is never below the zero tolerance of x.
  int steps = 0;
  const std::string message = steam_error([&] {
    while (!iteration.advance(x, 0.0f, 1.0f)) ++steps;
  });
  EXPECT_EQ(message, MSG_NO_CONVERGENCE);
  EXPECT_EQ(steps + 1, MAX_NEWTON_STEPS);

  float y = 1.0f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(steam_error([&] { NewtonIteration(kSites, GetParam()).advance(y, nan, 1.0f); }),
            MSG_NO_CONVERGENCE);
  EXPECT_EQ(y, 1.0f);
}

}  // namespace
}  // namespace heatbal
