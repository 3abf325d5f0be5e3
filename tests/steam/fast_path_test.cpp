// The fast evaluation of the property fits against the extended one: the same float for every
// input, and the same run-time error at the same address wherever the extended evaluation
// raises one.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "heatbal/calculation_context.hpp"
#include "heatbal/run_time_error.hpp"
#include "steam/fast_math.hpp"
#include "steam/section_iterations.hpp"
#include "steam/steam_properties.hpp"
#include "steam/turbine_section.hpp"
#include "support/evaluation_printer.hpp"

namespace heatbal {
namespace {

using fast_math::certain_float;
using fast_math::Estimate;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// The float's bits, or the report line of the run-time error.
std::string outcome(const std::function<float()>& evaluate) {
  try {
    return std::to_string(std::bit_cast<std::uint32_t>(evaluate()));
  } catch (const RunTimeError& error) {
    return error.report_line();
  }
}

// One property function with its arguments, evaluated either way.
struct PropertyCall {
  const char* name;
  std::function<float(PropertyEvaluation)> evaluate;
};

std::vector<PropertyCall> calls_at(float p, float t) {
  const float p1 = 1.5f * p;
  return {
      {"sat_temp", [=](PropertyEvaluation e) { return sat_temp(p, e); }},
      {"sat_vapor_enthalpy", [=](PropertyEvaluation e) { return sat_vapor_enthalpy(p, e); }},
      {"sat_liquid_enthalpy", [=](PropertyEvaluation e) { return sat_liquid_enthalpy(p, e); }},
      {"liquid_enthalpy", [=](PropertyEvaluation e) { return liquid_enthalpy(t, e); }},
      {"steam_enthalpy", [=](PropertyEvaluation e) { return steam_enthalpy(p, t, e); }},
      {"superheat_isentropic_drop",
       [=](PropertyEvaluation e) { return superheat_isentropic_drop(p1, t, p, e); }},
      {"wet_isentropic_drop", [=](PropertyEvaluation e) { return wet_isentropic_drop(p1, p, e); }},
      {"saturation_margin", [=](PropertyEvaluation e) { return saturation_margin(p1, t, p, e); }},
      // Near its root, where the double band straddles a rounding boundary most often.
      {"enthalpy_residual",
       [=](PropertyEvaluation e) {
         return enthalpy_residual(p, t, steam_enthalpy(p, t, PropertyEvaluation::extended), e);
       }},
  };
}

struct Point {
  float p, t;
};

// Plant states, the edges of the fits' domains and inputs they refuse; the last row puts the
// superheat's exponential near the edge of the double range, on both sides.
const Point POINTS[] = {
    {0.74f, 120.0f},   {1.0f, 101.77f},  {1.5f, 250.0f},    {12.9f, 417.0f},   {14.696f, 212.0f},
    {59.0f, 717.0f},   {165.0f, 1000.f}, {408.0f, 668.7f},  {1390.f, 1000.f},  {3000.0f, 700.0f},
    {3500.0f, 705.0f}, {0.2f, 32.0f},    {0.5f, 31.99f},    {1e-20f, 100.0f},  {1e-30f, 1e30f},
    {0.0f, 500.0f},    {-0.0f, 500.0f},  {-5.0f, 500.0f},   {NaN, 500.0f},     {INF, 500.0f},
    {100.0f, NaN},     {100.0f, INF},    {100.0f, -INF},    {1000.f, -4e4f},   {3e38f, 3e38f},
    {100.0f, 2.4e5f},  {100.0f, 2.0e5f}, {100.0f, -2.0e5f}, {100.0f, -2.4e5f},
};

TEST(FastPath, EveryPropertyGivesTheExtendedFloatOrItsError) {
  for (const Point& point : POINTS) {
    for (const PropertyCall& call : calls_at(point.p, point.t)) {
      SCOPED_TRACE(std::string(call.name) + " at p " + std::to_string(point.p) + ", t " +
                   std::to_string(point.t));
      EXPECT_EQ(outcome([&] { return call.evaluate(PropertyEvaluation::fast); }),
                outcome([&] { return call.evaluate(PropertyEvaluation::extended); }));
    }
  }
}

TEST(FastPath, NearRootResidualsAndMarginsAgreeAlongTheIterations) {
  // Every residual and margin the two iterations take on their way to the root, in both
  // evaluations: the values that fall back most often.
  struct Inlet {
    float p1, t1, p2;
  };
  for (const Inlet& s : {Inlet{1390.0f, 1000.0f, 408.0f}, Inlet{165.0f, 1000.0f, 12.9f},
                         Inlet{3200.0f, 720.0f, 900.0f}, Inlet{400.0f, 460.0f, 100.0f}}) {
    SCOPED_TRACE(s.p1);
    EXPECT_EQ(find_crossing_pressure(s.p1, s.t1, PropertyEvaluation::fast),
              find_crossing_pressure(s.p1, s.t1, PropertyEvaluation::extended));
    const float h2 = steam_enthalpy(s.p2, s.t1, PropertyEvaluation::extended) - 150.0f;
    EXPECT_EQ(find_exit_temperature(s.p2, 0.0f, h2, PropertyEvaluation::fast),
              find_exit_temperature(s.p2, 0.0f, h2, PropertyEvaluation::extended));
  }
}

TEST(FastPath, KeepsAFloatOnlyWhenTheWholeBandRoundsToIt) {
  const double one_ulp_above_1 = std::nextafter(1.0f, 2.0f) - 1.0;
  const double midpoint = 1.0 + one_ulp_above_1 / 2;  // between 1 and the next float
  struct Case {
    const char* name;
    Estimate estimate;
    std::optional<float> expected;
  };
  const Case cases[] = {
      {"inside a float's interval", {1.0 + one_ulp_above_1 / 8, 1.0}, 1.0f},
      {"on a rounding boundary", {midpoint, 1.0}, std::nullopt},
      {"the band reaches the boundary", {midpoint - 1e-15, 1.0}, std::nullopt},
      {"the band ends short of the boundary", {midpoint - 4e-15, 1.0}, 1.0f},
      {"a large magnitude widens the band", {1.0, 1e8}, std::nullopt},
      {"zero, whose sign the band cannot tell", {0.0, 1.0}, std::nullopt},
      {"beyond the single range", {1e39, 1e39}, std::nullopt},
      {"infinite", {HUGE_VAL, 1.0}, std::nullopt},
      {"not a number", {std::nan(""), 1.0}, std::nullopt},
      {"a bound that is not a number", {1.0, std::nan("")}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(certain_float(c.estimate), c.expected);
  }
}

// Expansions of every path, a refused inlet and a wandering iteration.
struct Expansion {
  float efficiency, p1, t1, h1, p2, start;
};

const Expansion EXPANSIONS[] = {
    {0.86f, 1390.0f, 1000.0f, 1484.0f, 408.0f, 0.0f},           // superheated exit
    {0.86f, 165.0f, 1000.0f, 1525.0f, 1.5f, 300.0f},            // wet line, superheated exit
    {0.86f, 165.0f, 1000.0f, 1525.0f, 0.74f, 0.0f},             // wet exit
    {0.86f, 100.0f, 300.0f, 1100.0f, 14.696f, 0.0f},            // wet inlet
    {0.86f, 20.0f, 1200.0f, 1640.0f, 5.0f, 0.0f},               // leaves the fits
    {0.86f, 3897.26636f, 745.148743f, 1300.0f, 1000.0f, 0.0f},  // does not converge
};

std::string expansion_outcome(const Expansion& s, CalculationContext& context) {
  try {
    const SectionExit exit =
        expand_section(s.efficiency, SectionInlet{s.p1, s.t1, s.h1}, s.p2, s.start, context);
    return std::to_string(std::bit_cast<std::uint32_t>(exit.temperature)) + " " +
           std::to_string(std::bit_cast<std::uint32_t>(exit.enthalpy)) + " " +
           std::to_string(std::bit_cast<std::uint32_t>(exit.quality));
  } catch (const RunTimeError& error) {
    return error.report_line();
  }
}

TEST(FastPath, SectionsAgreeInEveryEvaluationWithAndWithoutReuse) {
  CalculationContext reused(PropertyEvaluation::fast, ResultReuse::on);
  for (int round = 0; round < 2; ++round) {  // the second round finds its results kept
    for (const Expansion& s : EXPANSIONS) {
      SCOPED_TRACE(std::to_string(round) + ": " + std::to_string(s.p1) + " to " +
                   std::to_string(s.p2));
      CalculationContext reference(PropertyEvaluation::extended, ResultReuse::off);
      CalculationContext fast(PropertyEvaluation::fast, ResultReuse::off);
      const std::string expected = expansion_outcome(s, reference);
      EXPECT_EQ(expansion_outcome(s, fast), expected);
      EXPECT_EQ(expansion_outcome(s, reused), expected);
    }
  }
}

}  // namespace
}  // namespace heatbal
