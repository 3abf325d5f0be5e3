/*
 * Checks how a text of the form N=FROM:TO:COUNT becomes a range, how a range yields its values,
 * and how ranges combine into numbered cases. The parser returns either a range or a message, so
 * the parsing tests look at both outcomes. The later tests build their ranges from text through
 * range_of and therefore depend on the parser too.
 */
#include "study/sweep_cases.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace heatbal {
namespace {

// A text that does not parse is recorded as a failure and gives a default range, so the test runs
// on instead of ending in the exception std::get would throw.
SweepRange range_of(const std::string& text) {
  const auto parsed = parse_sweep_range(text);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    ADD_FAILURE() << text << ": " << *problem;
    return {};
  }
  return std::get<SweepRange>(parsed);
}

TEST(ParseSweepRange, ReadsTheFieldTheEndsAndTheCount) {
  const SweepRange range = range_of("11=200:700:51");
  EXPECT_EQ(range.field, 11);
  EXPECT_EQ(range.from, 200.0);
  EXPECT_EQ(range.to, 700.0);
  EXPECT_EQ(range.count, 51);
  // The ends are read as the editor reads numbers, kept in double.
  const SweepRange exponent = range_of("9=1.5E-1: -2 :2");
  EXPECT_EQ(exponent.from, 0.15);
  // Blanks around an end are accepted, and TO may lie below FROM.
  EXPECT_EQ(exponent.to, -2.0);
}

TEST(ParseSweepRange, NamesWhatIsWrong) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Messages are compared whole, including the quoted part of the input. -1E39 would fit a double
  // but lies beyond the largest float, about 3.4E38.
  const Case cases[] = {
      {"11=200:700", "expected N=FROM:TO:COUNT, got '11=200:700'"},
      {"11:200:700:5", "expected N=FROM:TO:COUNT, got '11:200:700:5'"},
      {"11=1:2:3:4", "expected N=FROM:TO:COUNT, got '11=1:2:3:4'"},
      {"x=1:2:3", "the field must be a number 1 to 100, got 'x'"},
      {"101=1:2:3", "the field must be a number 1 to 100, got '101'"},
      {"-1=1:2:3", "the field must be a number 1 to 100, got '-1'"},
      {"11=:2:3", "FROM '' is not a number"},
      {"11=1 psia:2:3", "FROM '1 psia' is not a number"},
      {"11=1:two:3", "TO 'two' is not a number"},
      {"11=1:-1E39:3", "TO '-1E39' is beyond the single-precision range"},
      {"11=1:2:1", "COUNT must be a whole number of at least 2, got '1'"},
      {"11=1:2:0", "COUNT must be a whole number of at least 2, got '0'"},
      {"11=1:2:-3", "COUNT must be a whole number of at least 2, got '-3'"},
      {"11=1:2:3.0", "COUNT must be a whole number of at least 2, got '3.0'"},
      {"11=1:2:", "COUNT must be a whole number of at least 2, got ''"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_sweep_range(c.text);
    // Stops at the first text that parses after all, since std::get below would throw on a range.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    EXPECT_EQ(std::get<std::string>(parsed), c.problem);
  }
}

TEST(SweepRangeValue, FromPlusIStepsInDoubleRoundedOnceTheLastExactlyTo) {
  // 0.1 + i * (0.7 - 0.1) / 6 in double, then rounded to single precision; in single
  // precision throughout, value 3 would be 0.40000004 instead of 0.4.
  const SweepRange range = range_of("11=0.1:0.7:7");
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  for (int i = 0; i < 7; ++i) {
    // EXPECT_EQ allows no tolerance, so a value one float step away fails.
    EXPECT_EQ(range.value(i), static_cast<float>(0.1 + i * (0.7 - 0.1) / 6.0)) << i;
    EXPECT_EQ(range.value(i), expected[i]) << i;
  }
  // The last value is TO itself, not FROM plus the steps.
  const SweepRange thirds = range_of("1=0:1E-7:3");
  EXPECT_EQ(thirds.value(2), 1e-7f);
  // The step is (5 - 20) / 3 = -5, giving 20, 15, 10, 5.
  const SweepRange reversed = range_of("17=20:5:4");
  EXPECT_EQ(reversed.value(0), 20.0f);
  EXPECT_EQ(reversed.value(1), 15.0f);
  EXPECT_EQ(reversed.value(3), 5.0f);
}

TEST(SweepCases, OneSweepAndAGridWithTheFirstFieldSlowest) {
  SweepCases one({range_of("11=300:460:3")});
  EXPECT_EQ(one.case_count(), 3);
  std::vector<float> values;
  while (auto next = one.next()) values.push_back(next->values.at(0));
  EXPECT_EQ(values, (std::vector<float>{300, 380, 460}));

  // 2 * 3 = 6 cases: field 9 runs through 1, 2, 3 before field 13 moves from 100 to 200.
  SweepCases grid({range_of("13=100:200:2"), range_of("9=1:3:3")});
  EXPECT_EQ(grid.case_count(), 6);
  std::vector<std::pair<std::string, std::vector<float>>> cases;
  while (auto next = grid.next()) cases.emplace_back(next->name, next->values);
  const std::vector<std::pair<std::string, std::vector<float>>> expected{
      {"1", {100, 1}}, {"2", {100, 2}}, {"3", {100, 3}},
      {"4", {200, 1}}, {"5", {200, 2}}, {"6", {200, 3}}};
  EXPECT_EQ(cases, expected);
  // The fields keep the order of the ranges and are not sorted.
  EXPECT_EQ(sweep_fields({range_of("13=1:2:2"), range_of("9=1:2:2")}), (std::vector<int>{13, 9}));
}

TEST(SweepProblem, AFieldSweptTwiceOrTooManyCases) {
  // The two ranges do not overlap; the repeated field alone is the problem.
  EXPECT_EQ(sweep_problem({range_of("11=1:2:2"), range_of("11=3:4:2")}), "field 11 is swept twice");
  EXPECT_EQ(sweep_problem({range_of("11=1:2:2"), range_of("13=3:4:2")}), std::nullopt);
  // Each count fits a 32-bit int, but their product is 1E16.
  EXPECT_NE(sweep_problem({range_of("11=1:2:100000000"), range_of("13=3:4:100000000")}),
            std::nullopt);
}

}  // namespace
}  // namespace heatbal
