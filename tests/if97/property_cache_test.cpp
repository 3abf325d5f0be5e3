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
#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"
#include "heatbal/if97/state.hpp"
#include "heatbal/if97/us.hpp"

namespace heatbal::if97 {
namespace {

// Comparing bit patterns is stricter than comparing doubles: 0.0 and -0.0 are equal as numbers but
// differ here, and a NaN equals itself when its bits are the same.
std::uint64_t bits(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

// Compares each field of two US states by its bits. The SI overload below does the same for its
// own State type, and the argument types choose between them.
void expect_same(const us::State& a, const us::State& b) {
  EXPECT_EQ(bits(a.pressure), bits(b.pressure));
  EXPECT_EQ(bits(a.temperature), bits(b.temperature));
  EXPECT_EQ(bits(a.enthalpy), bits(b.enthalpy));
  EXPECT_EQ(bits(a.entropy), bits(b.entropy));
  EXPECT_EQ(bits(a.specific_volume), bits(b.specific_volume));
  EXPECT_EQ(a.quality.has_value(), b.quality.has_value());
  // Reading an empty optional is undefined, so the values are compared only when both are there.
  // The check before this one already reports a quality present on one side alone.
  if (a.quality && b.quality) {
    EXPECT_EQ(bits(*a.quality), bits(*b.quality));
  }
  EXPECT_EQ(a.region, b.region);
}

void expect_same(const State& a, const State& b) {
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

// A template, because the US and SI saturation types are distinct but share these member names.
template <typename SaturationType>
void expect_same_saturation(const SaturationType& a, const SaturationType& b) {
  EXPECT_EQ(bits(a.pressure), bits(b.pressure));
  EXPECT_EQ(bits(a.temperature), bits(b.temperature));
  EXPECT_EQ(bits(a.hf), bits(b.hf));
  EXPECT_EQ(bits(a.hg), bits(b.hg));
  EXPECT_EQ(bits(a.sf), bits(b.sf));
  EXPECT_EQ(bits(a.sg), bits(b.sg));
  EXPECT_EQ(bits(a.vf), bits(b.vf));
  EXPECT_EQ(bits(a.vg), bits(b.vg));
}

TEST(If97PropertyCache, EveryFunctionGivesTheBitsOfTheFunctionItKeeps) {
  // Liquid, wet, superheated and supercritical states; each asked twice (computed, then kept).
  struct Point {
    double p, t, h, s;  // psia, F, Btu/lb, Btu/(lb R)
  };
  const Point points[] = {{0.7, 80, 1000, 1.8},    {12, 300, 1200, 1.7},  {170, 500, 1300, 1.6},
                          {1390, 1000, 600, 0.8},  {3000, 700, 900, 1.1}, {3500, 1000, 1400, 1.5},
                          {3200.1, 705, 906, 1.06}};
  // One cache serves both rounds: the first fills it, and the second asks the same arguments again
  // so that kept results are compared too.
  PropertyCache cache;
  for (int round = 0; round < 2; ++round) {
    for (const Point& x : points) {
      SCOPED_TRACE(::testing::Message() << "round " << round << ", " << x.p << " psia");
      EXPECT_EQ(bits(cache.enthalpy_pt(x.p, x.t)), bits(us::enthalpy_pt(x.p, x.t)));
      // The entropy is checked against the separate function us::entropy_pt, so the cached
      // property set must agree with that function as well as with us::properties_pt.
      EXPECT_EQ(bits(cache.properties_pt(x.p, x.t).entropy), bits(us::entropy_pt(x.p, x.t)));
      EXPECT_EQ(bits(cache.properties_pt(x.p, x.t).specific_volume),
                bits(us::properties_pt(x.p, x.t).specific_volume));
      expect_same(cache.state_ph(x.p, x.h), us::state_ph(x.p, x.h));
      expect_same(cache.state_ps(x.p, x.s), us::state_ps(x.p, x.s));
      // The critical pressure is 3200.11 psia, and saturation calls above it throw. The limit of
      // 3200 leaves out the points at 3500 and at 3200.1 psia.
      if (x.p < 3200) {
        EXPECT_EQ(bits(cache.saturation_temperature(x.p)), bits(us::saturation_temperature(x.p)));
        EXPECT_EQ(bits(cache.saturation_at_pressure(x.p).hg),
                  bits(us::saturation_at_pressure(x.p).hg));
        EXPECT_EQ(bits(cache.saturation_at_pressure(x.p).vf),
                  bits(us::saturation_at_pressure(x.p).vf));
      }
      // Keeps the temperature below the critical one, about 705 F, where saturated liquid ends. A
      // point at 80 F asks for 60 F, and one at 1000 F asks for 650 F instead of 980 F.
      const double liquid_t = std::min(x.t - 20, 650.0);
      EXPECT_EQ(bits(cache.saturated_liquid_enthalpy(liquid_t)),
                bits(us::saturated_liquid_enthalpy(liquid_t)));
    }
  }
  // Equal bits alone would also come from a cache that kept nothing, so this shows that results
  // were stored.
  EXPECT_GT(cache.size(), 0u);
}

// The SI front: liquid, wet, superheated and supercritical states, saturation below and above
// 623.15 K (regions 1 and 2, region 3), asked twice each.
TEST(If97PropertyCache, EverySiFunctionGivesTheBitsOfTheFunctionItKeeps) {
  struct Point {
    double p, T, h, s;  // MPa, K, kJ/kg, kJ/(kg K)
  };
  // The pressures 17 and 20 MPa lie above the saturation pressure at 623.15 K, about 16.53 MPa, so
  // their saturated phases come from region 3. The last pressure lies just above the lowest
  // saturation pressure, 0.000611213 MPa, and so still has a saturation temperature.
  const Point points[] = {
      {0.005, 300, 2300, 7.5}, {0.1, 380, 1500, 4},   {1, 460, 3000, 7},
      {10, 800, 1300, 3.2},    {17, 630, 1800, 4.2},  {20, 900, 2500, 5.2},
      {22, 646, 2000, 4.4},    {30, 1000, 3500, 6.5}, {0.000611657, 274, 2600, 9.2}};
  PropertyCache cache;
  for (int round = 0; round < 2; ++round) {
    for (const Point& x : points) {
      SCOPED_TRACE(::testing::Message() << "round " << round << ", " << x.p << " MPa");
      EXPECT_EQ(bits(cache.si_properties_pt(x.p, x.T).enthalpy),
                bits(properties_pt(x.p, x.T).enthalpy));
      // The speed of sound is not part of a State, so this checks that the kept (p, T) result
      // carries more than the fields a State needs.
      EXPECT_EQ(bits(cache.si_properties_pt(x.p, x.T).speed_of_sound),
                bits(properties_pt(x.p, x.T).speed_of_sound));
      expect_same(cache.si_state_ph(x.p, x.h), state_ph(x.p, x.h));
      expect_same(cache.si_state_ps(x.p, x.s), state_ps(x.p, x.s));
      if (x.p < 22) {
        EXPECT_EQ(bits(cache.si_saturation_temperature(x.p)), bits(saturation_temperature(x.p)));
        expect_same_saturation(cache.si_saturation_at_pressure(x.p), saturation_at_pressure(x.p));
      }
      // Holds the temperature between the lower end of the saturation line, 273.15 K, and the
      // critical 647.096 K: 274 K becomes 280 instead of 264, and 800 K becomes 640 instead of
      // 790. The value 640 K also reaches the region 3 part of the line.
      const double liquid_T = std::clamp(x.T - 10, 280.0, 640.0);
      EXPECT_EQ(bits(cache.si_saturated_liquid_enthalpy(liquid_T)),
                bits(saturated_liquid_enthalpy(liquid_T)));
      EXPECT_EQ(bits(cache.si_saturation_pressure(liquid_T)), bits(saturation_pressure(liquid_T)));
      expect_same_saturation(cache.si_saturation_at_temperature(liquid_T),
                             saturation_at_temperature(liquid_T));
    }
  }
}

// New calls share the saturated phases at a pressure: whichever call meets a pressure first,
// and whichever pressures have since taken the shared slots, every call gives its function's
// bits. Wet states and the saturation carry both phases' volumes, so any phase taken from the
// wrong pressure shows.
TEST(If97PropertyCache, CallsAtAPressureMetBeforeGiveTheirOwnBitsInAnyOrder) {
  const auto pressure = [](int k) { return 0.01 + 0.0731 * k; };  // MPa, to 21.9 MPa
  // Weights of 0.4 and 0.6 give a steam quality of 0.6, well inside the wet region, so both phases
  // enter the result. The entropy below gives a quality of 0.3 in the same way.
  const auto wet_h = [](double p) {
    const Saturation s = saturation_at_pressure(p);
    return 0.4 * s.hf + 0.6 * s.hg;
  };
  const auto wet_s = [](double p) {
    const Saturation s = saturation_at_pressure(p);
    return 0.7 * s.sf + 0.3 * s.sg;
  };
  // The two caches differ in which call meets a new pressure first: the saturation in one, a wet
  // state from entropy in the other. The shared phases must serve later calls equally well in both
  // orders.
  PropertyCache saturation_first, states_first;
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 300; ++k) {
      // The second round runs backwards, from 299 down to 0. It starts with the pressures met most
      // recently and ends with the oldest, whose shared slots have had the most chances to be
      // taken by others.
      const int i = round == 0 ? k : 299 - k;
      const double p = pressure(i);
      SCOPED_TRACE(::testing::Message() << "round " << round << ", " << p << " MPa");
      expect_same_saturation(saturation_first.si_saturation_at_pressure(p),
                             saturation_at_pressure(p));
      expect_same(saturation_first.si_state_ph(p, wet_h(p)), state_ph(p, wet_h(p)));
      expect_same(states_first.si_state_ps(p, wet_s(p)), state_ps(p, wet_s(p)));
      // An enthalpy of 3300 kJ/kg lies above that of saturated vapour at all these pressures, so
      // this state is superheated and mixes no phases, although its pressure has a saturation.
      expect_same(states_first.si_state_ph(p, 3300), state_ph(p, 3300));
      expect_same_saturation(states_first.si_saturation_at_pressure(p), saturation_at_pressure(p));
      // The same pressure through the US front: the phases are found by the bits in MPa.
      const double psia = us::saturation_at_pressure(p / 0.006894757293168361).pressure;
      // An enthalpy of 1100 Btu/lb is wet at the lower pressures and superheated near the upper
      // end, so this call goes through both kinds of state.
      expect_same(states_first.state_ph(psia, 1100), us::state_ph(psia, 1100));
    }
  }
}

TEST(If97PropertyCache, UsSaturationByTemperatureIsKeptToTheBit) {
  PropertyCache cache;
  for (int round = 0; round < 2; ++round) {
    for (const double t : {33.0, 212.0, 545.5, 700.0}) {
      EXPECT_EQ(bits(cache.saturation_pressure(t)), bits(us::saturation_pressure(t)));
      expect_same_saturation(cache.saturation_at_temperature(t), us::saturation_at_temperature(t));
    }
  }
  // Four temperatures times two functions make eight entries. The second round adds none, which
  // shows that it found the kept results.
  EXPECT_EQ(cache.size(), 8u);
}

TEST(If97PropertyCache, ArgumentsThatDifferInAnyBitAreDifferentCalls) {
  PropertyCache cache;
  const double p = 1390;
  // The next double above 1390 is only about 2.3e-13 larger. A key that was rounded or compared
  // with a tolerance would join the two calls and leave one entry instead of two.
  const double next = std::nextafter(p, 2000.0);
  EXPECT_EQ(bits(cache.enthalpy_pt(p, 1000)), bits(us::enthalpy_pt(p, 1000)));
  EXPECT_EQ(bits(cache.enthalpy_pt(next, 1000)), bits(us::enthalpy_pt(next, 1000)));
  EXPECT_EQ(cache.size(), 2u);
  // An enthalpy of 0 and of -0 at 1 psia (liquid just above 32 F): two keys, each the
  // function's own state.
  expect_same(cache.state_ph(1, 0.0), us::state_ph(1, 0.0));
  // Since 0.0 == -0.0 is true, a key compared as a number would find the entry of the call before
  // and the size would stay at 3.
  expect_same(cache.state_ph(1, -0.0), us::state_ph(1, -0.0));
  EXPECT_EQ(cache.size(), 4u);
  expect_same(cache.state_ph(1, -0.0), us::state_ph(1, -0.0));
  EXPECT_EQ(cache.size(), 4u);
}

TEST(If97PropertyCache, ACallThatFailsKeepsNothingAndFailsAgain) {
  PropertyCache cache;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The second round shows that a failure leaves nothing behind that a repeated call could return
  // as a result.
  for (int round = 0; round < 2; ++round) {
    EXPECT_THROW(cache.enthalpy_pt(1450, 1700), RangeError);
    EXPECT_THROW(cache.state_ph(1450, 2000), RangeError);
    EXPECT_THROW(cache.saturation_temperature(3500), RangeError);
    // A NaN has a bit pattern like other doubles and could serve as a key, so the error must come
    // from the range check of the computation.
    EXPECT_THROW(cache.saturated_liquid_enthalpy(nan), RangeError);
    EXPECT_THROW(cache.si_state_ph(10, 5000), RangeError);
    EXPECT_THROW(cache.si_state_ps(120, 6), RangeError);
    EXPECT_THROW(cache.si_saturation_at_pressure(23), RangeError);
    EXPECT_THROW(cache.si_saturation_at_temperature(700), RangeError);
    EXPECT_THROW(cache.si_properties_pt(10, 2500), RangeError);
  }
  // All eighteen failing calls, nine in each round, leave the cache empty.
  EXPECT_EQ(cache.size(), 0u);
}

TEST(If97PropertyCache, StaysBoundedOverAnyNumberOfCalls) {
  PropertyCache cache;
  std::size_t largest = 0;
  // The pressures run from 100 to 299.99 psia and are all different, so each call needs a result
  // not computed before and the cache is pressed to its bound.
  for (int k = 0; k < 20000; ++k) {
    const double p = 100 + 0.01 * k;
    EXPECT_EQ(bits(cache.saturation_temperature(p)), bits(us::saturation_temperature(p)));
    // The largest size is tracked after each call, because the final size alone would miss a peak
    // if entries are dropped on the way.
    largest = std::max(largest, cache.size());
  }
  EXPECT_LT(largest, 20000u);
  EXPECT_GT(largest, 1000u);  // it does keep a working set
}

TEST(If97PropertyCache, WithoutKeepingEveryCallIsComputed) {
  PropertyCache direct(PropertyCache::Keeping::off);
  EXPECT_EQ(bits(direct.enthalpy_pt(1390, 1000)), bits(us::enthalpy_pt(1390, 1000)));
  expect_same(direct.state_ps(12, 1.7), us::state_ps(12, 1.7));
  // Two successful calls leave no entry, so a repeat of either would be computed again.
  EXPECT_EQ(direct.size(), 0u);
}

TEST(If97PropertyCache, TheContextsPropertiesFollowItsReuse) {
  CalculationContext context;
  EXPECT_EQ(context.if97_properties().keeping(), PropertyCache::Keeping::on);
  // The result is not used: the call is there to put one entry into the context's cache.
  context.if97_properties().enthalpy_pt(1390, 1000);
  EXPECT_EQ(context.if97_properties().size(), 1u);
  // A copy takes the settings, not the results.
  CalculationContext copy = context;
  // The copy starts empty although the context it came from holds one entry.
  EXPECT_EQ(copy.if97_properties().size(), 0u);
  context.set_reuse(ResultReuse::off);
  EXPECT_EQ(context.if97_properties().keeping(), PropertyCache::Keeping::off);
  context.if97_properties().enthalpy_pt(1390, 1000);
  // A size of 0 here covers two things: the entry made before reuse was turned off is gone, and
  // the call just made was not kept.
  EXPECT_EQ(context.if97_properties().size(), 0u);
  // Reuse can also be turned off at construction, and the cache must follow it there as it does
  // after set_reuse.
  CalculationContext reference(PropertyEvaluation::extended, ResultReuse::off);
  EXPECT_EQ(reference.if97_properties().keeping(), PropertyCache::Keeping::off);
}

}  // namespace
}  // namespace heatbal::if97
