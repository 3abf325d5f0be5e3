/*
 * Checks the two directions between numbers and text: laying out a float for the screen and
 * reading a double from the start of a typed text. Tables pair each input with its exact result,
 * and one test sends floats through both functions. The reading side also covers overflow, which
 * raises a run-time error, and very long inputs.
 */
#include "console/number_form.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "heatbal/run_time_error.hpp"

namespace heatbal {
namespace {

struct FormCase {
  float value;
  const char* expected;
};

// The first column is a minus or a blank, and no zero stands before the point. Up to seven digits
// are shown plainly, so 1234567 stays whole and 12345678 takes an exponent. Small values stay
// plain while seven decimals hold them: 1E-7 does, 1.2E-7 would need eight. Negative zero shows no
// sign.
TEST(NumberFormTest, LaysOutSignDigitsAndTrailingBlank) {
  const FormCase cases[] = {
      {2400.0f, " 2400 "},
      {-0.5f, "-.5 "},
      {0.05f, " .05 "},
      {1.2e-8f, " 1.2E-08 "},
      {1e7f, " 1E+07 "},
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {0.85f, " .85 "},
      {-12.25f, "-12.25 "},
      {1234567.0f, " 1234567 "},
      {12345678.0f, " 1.234568E+07 "},
      {1e-7f, " .0000001 "},
      {1.2e-7f, " 1.2E-07 "},
      {1e-8f, " 1E-08 "},
      {100.0f, " 100 "},
      {-3.5e20f, "-3.5E+20 "},
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
  };
  for (const FormCase& c : cases) {
    EXPECT_EQ(format_general_number(c.value), c.expected) << "value " << c.value;
  }
}

// The rounding is decided on the float's exact binary value, half up.
TEST(NumberFormTest, RoundsTheExactValueHalfUp) {
  const FormCase cases[] = {
      // Shortest decimal 123.45675, exact value 123.456748962...: rounds down.
      {123.45675f, " 123.4567 "},
      // Shortest decimal 16777.215, exact value 16777.21484375: rounds down.
      {16777.215f, " 16777.21 "},
      // Exactly half: goes up, not to the even neighbour.
      {1000000.5f, " 1000001 "},
      {-1048576.5f, "-1048577 "},
      // Exact value 3.14159250259...: just above the half, rounds up.
      {3.1415925f, " 3.141593 "},
      // Rounding carries into a new digit.
      {9999999.0f, " 9999999 "},
      {0.009999999776482582f, " .01 "},
      {99999997952.0f, " 1E+11 "},
  };
  for (const FormCase& c : cases) {
    EXPECT_EQ(format_general_number(c.value), c.expected) << "value " << c.value;
  }
}

TEST(NumberFormTest, ShowsInfinitiesAndNanAsWords) {
  EXPECT_EQ(format_general_number(std::numeric_limits<float>::infinity()), " INF ");
  EXPECT_EQ(format_general_number(-std::numeric_limits<float>::infinity()), "-INF ");
  EXPECT_EQ(format_general_number(std::numeric_limits<float>::quiet_NaN()), " NAN ");
}

// Every finite float gives at most 7 digits and, read back, the float rounded to 7 digits.
TEST(NumberFormTest, ReadsBackWithinSevenDigits) {
  const float samples[] = {1.0f / 3.0f, 2.0f / 3.0f, 98765.43f, 6.02e23f, 1.6e-19f, -271.8f};
  for (float value : samples) {
    const std::string text = format_general_number(value);
    const double back = parse_number(text);
    // Rounding to seven digits is off by at most half a unit in the seventh, which relative to the
    // value is at most 5E-7; 5.1E-7 leaves a little room.
    EXPECT_NEAR(back, value, std::fabs(value) * 5.1e-7) << text;
  }
}

struct ParseCase {
  const char* text;
  double expected;
};

// Blanks, tabs and line ends are skipped even between digits, so "1 2" is 12. Reading stops at the
// first character that cannot continue the number, such as a second point or a comma. No digits
// gives 0, an exponent without digits is ignored, and E and D work in either case. A value too
// small for a double becomes 0 without an error.
TEST(NumberParseTest, ReadsTheNumberAtTheStartOfTheText) {
  const ParseCase cases[] = {
      {"-1.5E+1 psia", -15.0},
      {"1 2", 12.0},
      {".5.5", 0.5},
      {"1E", 1.0},
      {"", 0.0},
      {"psia 5", 0.0},
      {"- 5", -5.0},
      {"--5", 0.0},
      {"+-5", 0.0},
      {"E5", 0.0},
      {".E5", 0.0},
      {"1E+", 1.0},
      {"1e2", 100.0},
      {"1d-2", 0.01},
      {"2D3", 2000.0},
      {"\t1\n2\r3", 123.0},
      {"1 . 5 E 1", 15.0},
      {"1,5", 1.0},
      {"12-3", 12.0},
      {"  2400  Btu/lb", 2400.0},
      {"0001.2500", 1.25},
      {"1E-400", 0.0},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(parse_number(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

TEST(NumberParseTest, RoundsCorrectlyToDouble) {
  EXPECT_EQ(parse_number("0.1"), 0.1);
  EXPECT_EQ(parse_number("123456789012345678901234567890"), 123456789012345678901234567890.0);
  EXPECT_EQ(parse_number("2.2250738585072014E-308"), 2.2250738585072014e-308);
  // Halfway between two doubles, decided by a digit far behind the kept ones.
  const std::string just_above_half = "9007199254740993" + std::string(901, '0') + "1E-902";
  // The text stands for 9007199254740993 plus a 1 in the 902nd decimal place, so it is above the
  // half and rounds up. Dropping far digits without noting that one was not zero would give
  // ...992.
  EXPECT_EQ(parse_number(just_above_half), 9007199254740994.0);
  // The exact half goes to the even neighbour, unlike the half-up rounding of the screen form.
  EXPECT_EQ(parse_number("9007199254740993"), 9007199254740992.0);
}

TEST(NumberParseTest, MagnitudeBeyondDoubleRaisesOverflow) {
  // The last exponent is too long for an integer type and must still count as overflow, not wrap
  // round to a small one.
  for (const char* text : {"1E309", "-2D400", "1E99999999999999999999999"}) {
    try {
      parse_number(text);
      ADD_FAILURE() << "no overflow for " << text;
    } catch (const RunTimeError& error) {
      EXPECT_STREQ(error.what(), MSG_OVERFLOW);
      EXPECT_EQ(error.site().module, Module::console);
    }
  }
  // The largest finite double must still be read.
  EXPECT_EQ(parse_number("1.7976931348623157E308"), 1.7976931348623157e308);
}

TEST(NumberParseTest, LongInputsStayBounded) {
  EXPECT_EQ(parse_number(std::string(100000, '0') + "7"), 7.0);
  // The zeros and the exponent have to be combined before the range is judged: the digits mean
  // 1E-100001, and times 1E100000 that is 0.1.
  EXPECT_EQ(parse_number("." + std::string(100000, '0') + "1E100000"), 0.1);
  EXPECT_EQ(parse_number("1E-" + std::string(5000, '9')), 0.0);
  EXPECT_THROW(parse_number(std::string(400, '9')), RunTimeError);
  EXPECT_EQ(parse_number(std::string(200000, ' ') + "3"), 3.0);
}

TEST(NumberParseTest, UpperCaseTurnsOnlyLetters) {
  EXPECT_EQ(to_upper("y"), "Y");
  // The brace directly follows "z" in ASCII, so it catches a range that runs one too far.
  EXPECT_EQ(to_upper(" yes, No 1z{"), " YES, NO 1Z{");
  EXPECT_EQ(to_upper("\xe9"), "\xe9");
}

}  // namespace
}  // namespace heatbal
