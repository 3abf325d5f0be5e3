// Round ticks: a table of ranges on linear and logarithmic axes, each covered by increasing
// ticks at round values whose labels read back as the values.

#include "heatbal/chart/ticks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace heatbal::chart {
namespace {

// True when value is m x 10^k for a multiplier m of the set, within rounding.
bool is_round(double value, std::initializer_list<double> multipliers) {
  // Zero has no logarithm: without this return, m would be NaN, no comparison below would hold,
  // and a tick at 0 would be refused.
  if (value == 0) return true;
  const double magnitude = std::fabs(value);
  // The floor picks the decade, so 0.25 gives power 0.1 and m 2.5. The added 1e-12 keeps a
  // logarithm that rounds to just under a whole number from dropping a decade, which would make m
  // 10 instead of 1.
  const double power = std::pow(10.0, std::floor(std::log10(magnitude) + 1e-12));
  const double m = magnitude / power;
  for (const double candidate : multipliers) {
    if (std::fabs(m - candidate) < 1e-9 * candidate) return true;
  }
  return false;
}

void expect_labels_read_back(const Ticks& ticks) {
  for (const double value : ticks.values) {
    const std::string text = tick_text(value, ticks);
    // strtod reads "-0" as a value equal to 0, so the comparison below would let that label pass.
    EXPECT_NE(text, "-0");
    EXPECT_NEAR(std::strtod(text.c_str(), nullptr), value, std::fabs(value) * 1e-9 + 1e-300)
        << text;
  }
}

TEST(LinearTicks, CoverEachRangeWithRoundIncreasingSteps) {
  struct Case {
    double low;
    double high;
    bool exponent_form;
  };
  const Case cases[] = {
      {0, 1, false},
      {0, 1100, false},
      {9289.6, 9351.1, false},   // the search chart's heat rates
      {1.5, 2.05, false},        // entropy on the h-s chart
      {1e-9, 3.7e-9, true},      // tiny
      {0, 1e12, true},           // huge
      {-50, -3, false},          // negative
      {-0.002, 0.003, false},    // across zero
      {5, 5, false},             // a single value
      {0, 0, false},             // a single value at zero
      {-7.3, -7.3, false},       // a single negative value
      {1e6, 1e6 + 1e-7, false},  // a span below the values' precision: one value
      {10, -10, false},          // given the wrong way round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high);
    const Ticks ticks = linear_ticks(c.low, c.high, 6);
    // Fatal, because the step is read from the first two ticks. The argument 6 does not fix the
    // count: 2 to 9 ticks pass.
    ASSERT_GE(ticks.values.size(), 2u);
    EXPECT_LE(ticks.values.size(), 9u);
    // The last case gives its bounds as 10, -10, and its ticks must still run upwards.
    EXPECT_LE(ticks.values.front(), std::min(c.low, c.high));
    EXPECT_GE(ticks.values.back(), std::max(c.low, c.high));
    const double step = ticks.values[1] - ticks.values[0];
    EXPECT_TRUE(is_round(step, {1, 2, 2.5, 5})) << step;
    for (std::size_t i = 1; i < ticks.values.size(); ++i) {
      EXPECT_GT(ticks.values[i], ticks.values[i - 1]);
      EXPECT_NEAR(ticks.values[i] - ticks.values[i - 1], step, step * 1e-9);
      // Equal spacing alone would accept 1, 3, 5; this asks for whole multiples of the step, where
      // 3 / 2 = 1.5 fails.
      EXPECT_NEAR(ticks.values[i] / step, std::round(ticks.values[i] / step), 1e-6);
    }
    EXPECT_EQ(ticks.exponent_form, c.exponent_form);
    expect_labels_read_back(ticks);
  }
}

TEST(LinearTicks, LabelsShowTheDecimalsOfTheStep) {
  struct Case {
    double low;
    double high;
    std::vector<std::string> texts;
  };
  // In fixed-point form the step sets the decimals for the whole axis: 0.005 gives three, so 0
  // reads "0.000". The last tick may pass the bound, as 12.5 does for 0 .. 12.
  const Case cases[] = {
      {0, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {0, 2.3, {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5"}},
      {-0.01, 0.01, {"-0.010", "-0.005", "0.000", "0.005", "0.010"}},
      {0, 12, {"0.0", "2.5", "5.0", "7.5", "10.0", "12.5"}},
      {0, 1e12, {"0e+00", "2e+11", "4e+11", "6e+11", "8e+11", "1e+12"}},
  };
  for (const Case& c : cases) {
    const Ticks ticks = linear_ticks(c.low, c.high, 5);
    std::vector<std::string> texts;
    for (const double value : ticks.values) texts.push_back(tick_text(value, ticks));
    EXPECT_EQ(texts, c.texts) << c.low << " .. " << c.high;
  }
}

TEST(LogarithmicTicks, CoverEachRangeWithOneTwoFiveStepsOrDecades) {
  struct Case {
    double low;
    double high;
    std::initializer_list<double> multipliers;
  };
  // The multipliers are the allowed ones; a case need not use them all. From 1e-6 to 1e6 there are
  // 13 powers of ten but at most 12 ticks pass, so some decades have to be skipped.
  const Case cases[] = {
      {10.9, 612, {1, 2, 5}},                    // the search chart's heater pressures
      {1, 1000, {1, 2, 5}},   {1e-6, 1e6, {1}},  // many decades: whole ones
      {1e-300, 1e300, {1}},                      // every decade of the double range
      {0.05, 0.9, {1, 2, 5}}, {3, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high);
    const Ticks ticks = logarithmic_ticks(c.low, c.high, 6);
    ASSERT_GE(ticks.values.size(), 2u);
    EXPECT_LE(ticks.values.size(), 12u);
    EXPECT_LE(ticks.values.front(), c.low);
    EXPECT_GE(ticks.values.back(), c.high);
    for (std::size_t i = 0; i < ticks.values.size(); ++i) {
      // is_round accepts 0 and ignores the sign, so this needs its own check.
      EXPECT_GT(ticks.values[i], 0);
      EXPECT_TRUE(is_round(ticks.values[i], c.multipliers)) << ticks.values[i];
      if (i > 0) {
        EXPECT_GT(ticks.values[i], ticks.values[i - 1]);
      }
    }
    expect_labels_read_back(ticks);
  }
}

TEST(LogarithmicTicks, WithinAFactorOfAFewTheyTurnLinearAndLabelsKeepTheirOwnDecimals) {
  const Ticks narrow = logarithmic_ticks(12, 15);
  // Multipliers 1, 2 and 5 would give just 10 and 20 around 12 .. 15; a third tick shows a finer
  // step.
  EXPECT_GE(narrow.values.size(), 3u);
  EXPECT_LE(narrow.values.front(), 12);
  EXPECT_GE(narrow.values.back(), 15);
  // Here 0.5 has one decimal and 1 has none, unlike a linear axis, where 1 reads "1.0" beside
  // "0.2".
  const Ticks wide = logarithmic_ticks(0.5, 50);
  std::vector<std::string> texts;
  for (const double value : wide.values) texts.push_back(tick_text(value, wide));
  EXPECT_EQ(texts, (std::vector<std::string>{"0.5", "1", "2", "5", "10", "20", "50"}));
}

TEST(Ticks, RefuseBoundsThatAreNoFiniteNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_THROW(linear_ticks(nan, 1), std::invalid_argument);
  EXPECT_THROW(linear_ticks(0, inf), std::invalid_argument);
  // Both bounds are finite, but their span of 3.4e308 is beyond the largest double, about 1.8e308.
  EXPECT_THROW(linear_ticks(-1.7e308, 1.7e308), std::invalid_argument);
  // Zero and negative bounds are finite but have no logarithm.
  EXPECT_THROW(logarithmic_ticks(0, 10), std::invalid_argument);
  EXPECT_THROW(logarithmic_ticks(-1, 10), std::invalid_argument);
  EXPECT_THROW(logarithmic_ticks(1, inf), std::invalid_argument);
}

}  // namespace
}  // namespace heatbal::chart
