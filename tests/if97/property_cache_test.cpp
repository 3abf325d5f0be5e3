// The kept IF97 property results: each function returns exactly what the function it stands
// for returns, keeps nothing of a call that fails, tells apart arguments that differ in any bit,
// stays bounded, and follows the reuse setting of the context that owns it.

#include "heatbal/if97/property_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "heatbal/calculation_context.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/us.hpp"

namespace heatbal::if97 {
namespace {

std::uint64_t bits(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

void expect_same(const us::State& a, const us::State& b) {
  EXPECT_EQ(bits(a.pressure), bits(b.pressure));
  EXPECT_EQ(bits(a.temperature), bits(b.temperature));
  EXPECT_EQ(bits(a.enthalpy), bits(b.enthalpy));
  EXPECT_EQ(bits(a.entropy), bits(b.entropy));
  EXPECT_EQ(bits(a.specific_volume), bits(b.specific_volume));
  EXPECT_EQ(a.quality.has_value(), b.quality.has_value());
  if (a.quality && b.quality) {
    EXPECT_EQ(bits(*a.quality), bits(*b.quality));
  }
  EXPECT_EQ(a.region, b.region);
}

TEST(If97PropertyCache, EveryFunctionGivesTheBitsOfTheFunctionItKeeps) {
  // Liquid, wet, superheated and supercritical states; each asked twice (computed, then kept).
  struct Point {
    double p, t, h, s;  // psia, F, Btu/lb, Btu/(lb R)
  };
  const Point points[] = {{0.7, 80, 1000, 1.8},    {12, 300, 1200, 1.7},  {170, 500, 1300, 1.6},
                          {1390, 1000, 600, 0.8},  {3000, 700, 900, 1.1}, {3500, 1000, 1400, 1.5},
                          {3200.1, 705, 906, 1.06}};
  PropertyCache cache;
  for (int round = 0; round < 2; ++round) {
    for (const Point& x : points) {
      SCOPED_TRACE(::testing::Message() << "round " << round << ", " << x.p << " psia");
      EXPECT_EQ(bits(cache.enthalpy_pt(x.p, x.t)), bits(us::enthalpy_pt(x.p, x.t)));
      EXPECT_EQ(bits(cache.properties_pt(x.p, x.t).entropy), bits(us::entropy_pt(x.p, x.t)));
      EXPECT_EQ(bits(cache.properties_pt(x.p, x.t).specific_volume),
                bits(us::properties_pt(x.p, x.t).specific_volume));
      expect_same(cache.state_ph(x.p, x.h), us::state_ph(x.p, x.h));
      expect_same(cache.state_ps(x.p, x.s), us::state_ps(x.p, x.s));
      if (x.p < 3200) {
        EXPECT_EQ(bits(cache.saturation_temperature(x.p)), bits(us::saturation_temperature(x.p)));
        EXPECT_EQ(bits(cache.saturation_at_pressure(x.p).hg),
                  bits(us::saturation_at_pressure(x.p).hg));
        EXPECT_EQ(bits(cache.saturation_at_pressure(x.p).vf),
                  bits(us::saturation_at_pressure(x.p).vf));
      }
      const double liquid_t = std::min(x.t - 20, 650.0);
      EXPECT_EQ(bits(cache.saturated_liquid_enthalpy(liquid_t)),
                bits(us::saturated_liquid_enthalpy(liquid_t)));
    }
  }
  EXPECT_GT(cache.size(), 0u);
}

TEST(If97PropertyCache, ArgumentsThatDifferInAnyBitAreDifferentCalls) {
  PropertyCache cache;
  const double p = 1390;
  const double next = std::nextafter(p, 2000.0);
  EXPECT_EQ(bits(cache.enthalpy_pt(p, 1000)), bits(us::enthalpy_pt(p, 1000)));
  EXPECT_EQ(bits(cache.enthalpy_pt(next, 1000)), bits(us::enthalpy_pt(next, 1000)));
  EXPECT_EQ(cache.size(), 2u);
  // An enthalpy of 0 and of -0 at 1 psia (liquid just above 32 F): two keys, each the
  // function's own state.
  expect_same(cache.state_ph(1, 0.0), us::state_ph(1, 0.0));
  expect_same(cache.state_ph(1, -0.0), us::state_ph(1, -0.0));
  EXPECT_EQ(cache.size(), 4u);
  expect_same(cache.state_ph(1, -0.0), us::state_ph(1, -0.0));
  EXPECT_EQ(cache.size(), 4u);
}

TEST(If97PropertyCache, ACallThatFailsKeepsNothingAndFailsAgain) {
  PropertyCache cache;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int round = 0; round < 2; ++round) {
    EXPECT_THROW(cache.enthalpy_pt(1450, 1700), RangeError);
    EXPECT_THROW(cache.state_ph(1450, 2000), RangeError);
    EXPECT_THROW(cache.saturation_temperature(3500), RangeError);
    EXPECT_THROW(cache.saturated_liquid_enthalpy(nan), RangeError);
  }
  EXPECT_EQ(cache.size(), 0u);
}

TEST(If97PropertyCache, StaysBoundedOverAnyNumberOfCalls) {
  PropertyCache cache;
  std::size_t largest = 0;
  for (int k = 0; k < 20000; ++k) {
    const double p = 100 + 0.01 * k;
    EXPECT_EQ(bits(cache.saturation_temperature(p)), bits(us::saturation_temperature(p)));
    largest = std::max(largest, cache.size());
  }
  EXPECT_LT(largest, 20000u);
  EXPECT_GT(largest, 1000u);  // it does keep a working set
}

TEST(If97PropertyCache, WithoutKeepingEveryCallIsComputed) {
  PropertyCache direct(PropertyCache::Keeping::off);
  EXPECT_EQ(bits(direct.enthalpy_pt(1390, 1000)), bits(us::enthalpy_pt(1390, 1000)));
  expect_same(direct.state_ps(12, 1.7), us::state_ps(12, 1.7));
  EXPECT_EQ(direct.size(), 0u);
}

TEST(If97PropertyCache, TheContextsPropertiesFollowItsReuse) {
  CalculationContext context;
  EXPECT_EQ(context.if97_properties().keeping(), PropertyCache::Keeping::on);
  context.if97_properties().enthalpy_pt(1390, 1000);
  EXPECT_EQ(context.if97_properties().size(), 1u);
  // A copy takes the settings, not the results.
  CalculationContext copy = context;
  EXPECT_EQ(copy.if97_properties().size(), 0u);
  context.set_reuse(ResultReuse::off);
  EXPECT_EQ(context.if97_properties().keeping(), PropertyCache::Keeping::off);
  context.if97_properties().enthalpy_pt(1390, 1000);
  EXPECT_EQ(context.if97_properties().size(), 0u);
  CalculationContext reference(PropertyEvaluation::extended, ResultReuse::off);
  EXPECT_EQ(reference.if97_properties().keeping(), PropertyCache::Keeping::off);
}

}  // namespace
}  // namespace heatbal::if97
