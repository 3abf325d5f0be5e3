#include "report/picture_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "heatbal/results_report.hpp"
#include "report/digit_field.hpp"

namespace heatbal {
namespace {

// The digit fields of the results table.
constexpr const char* PRESS = "####.#";
constexpr const char* QUAL = "#.###";
constexpr const char* FWH_P = "###.#";
constexpr const char* FLOW = "######";
constexpr const char* POWER = "#####";

struct FieldCase {
  const char* field;
  PictureItem item;
  const char* expected;
};

// Test names show the field and the expected text.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.field << " -> \"" << c.expected << '"';
}

class PictureFormatField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(PictureFormatField, WritesTheNumberAsTheFieldShowsIt) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(format_picture_row(c.field, {c.item}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PictureFormat, PictureFormatField,
    ::testing::Values(
        // Zero in every field of the table.
        FieldCase{PRESS, 0.0f, "   0.0"}, FieldCase{QUAL, 0.0f, "0.000"},
        FieldCase{FWH_P, 0.0f, "  0.0"}, FieldCase{FLOW, 0.0f, "     0"},
        FieldCase{POWER, 0.0f, "    0"}, FieldCase{POWER, 0, "    0"},
        // A negative zero is not negative.
        FieldCase{PRESS, -0.0f, "   0.0"}, FieldCase{QUAL, 1, "1.000"},
        FieldCase{QUAL, 1.0f, "1.000"},
        // The sign takes the only integer position: no 0 before the point.
        FieldCase{QUAL, -0.5f, "-.500"}, FieldCase{PRESS, -12.3f, " -12.3"},
        FieldCase{FLOW, 99.5f, "   100"},
        // A half goes away from zero.
        FieldCase{PRESS, 2.25f, "   2.3"}, FieldCase{FWH_P, 0.25f, "  0.3"},
        FieldCase{PRESS, -2.25f, "  -2.3"}, FieldCase{FLOW, 2.5f, "     3"},
        FieldCase{FLOW, 2.49f, "     2"},
        // A value that only just fits, with its sign.
        FieldCase{PRESS, 9999.94f, "9999.9"}, FieldCase{PRESS, -999.9f, "-999.9"},
        // Widened by "%": the text grows, no digit is dropped.
        FieldCase{FLOW, 1234567.0f, "%1234567"}, FieldCase{PRESS, 9999.96f, "%10000.0"},
        FieldCase{PRESS, -1000.0f, "%-1000.0"}, FieldCase{QUAL, -5.0f, "%-5.000"},
        FieldCase{QUAL, 12345.0f, "%12345.000"},
        // A negative value that rounds to zero keeps its sign.
        FieldCase{FWH_P, -0.04f, " -0.0"}, FieldCase{FLOW, -0.4f, "    -0"},
        // Exponential form: the mantissa keeps one integer digit fewer than the field.
        FieldCase{FLOW, 1.2345678e11f, "% 12346E+07"}, FieldCase{QUAL, 123456.0f, "%0.123E+06"},
        FieldCase{FLOW, -1.2345678e11f, "%-12346E+07"}, FieldCase{PRESS, 1.0e9f, "% 100.0E+07"},
        // A carry that gives the mantissa a digit too many moves into the exponent.
        FieldCase{FLOW, 9.99996e10f, "% 10000E+07"}, FieldCase{QUAL, 999900.0f, "%0.100E+07"}));

TEST(PictureFormatField16Digits, DecidesOnTheExpansionTo16SignificantDigits) {
  // Just below 0.05 exactly, but 5.000000000000000E-02 to 16 digits: rounds up.
  EXPECT_EQ(format_digit_field(0.049999999999999997, 3, 1), "  0.1");
  // Far enough below 0.05 that 16 digits still show it: rounds down.
  EXPECT_EQ(format_digit_field(0.0499999999999999, 3, 1), "  0.0");
}

TEST(PictureFormatField16Digits, TheExpansionIsPrintfsScientificForm) {
  // The digit fields take their 16 digits from std::to_chars; they must be the digits printf's
  // "%.15e" writes (correctly rounded, ties to even), on floats of every exponent and on exact
  // ties at the 17th digit.
  const auto same = [](double magnitude) {
    char printed[48];
    std::snprintf(printed, sizeof printed, "%.15e", magnitude);
    char converted[48];
    const auto written = std::to_chars(converted, converted + sizeof converted, magnitude,
                                       std::chars_format::scientific, 15);
    return std::string_view(printed) == std::string_view(converted, written.ptr - converted);
  };
  for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 65521) {
    const float value = std::bit_cast<float>(bits);
    ASSERT_TRUE(same(value)) << std::hexfloat << value;
  }
  // 1 + 2^-16 = 1.0000152587890625 and 1 + 3 x 2^-16 = 1.0000457763671875 are ties at the 16th
  // digit, one rounding to its even digit below, one up; so are the k + 0.5 with 16 digits in k.
  for (const double tie : {1 + 0x1p-16, 1 + 0x3p-16, 1234567890123456.5, 1000000000000001.5}) {
    EXPECT_TRUE(same(tie)) << std::hexfloat << tie;
  }
}

TEST(PictureFormatFieldTotal, EveryFloatBitPatternGivesAnEndedText) {
  const float unusual_values[] = {std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  FLT_MAX,
                                  -FLT_MAX,
                                  std::numeric_limits<float>::denorm_min(),
                                  -std::numeric_limits<float>::denorm_min(),
                                  FLT_MIN};
  for (float value : unusual_values) {
    for (const char* field : {PRESS, QUAL, FWH_P, FLOW, POWER, "#", "#.#"}) {
      const std::string text = format_picture_row(field, {value});
      EXPECT_FALSE(text.empty()) << field << " " << value;
      EXPECT_LT(text.size(), 32u) << field << " " << value;
    }
  }
  EXPECT_EQ(format_picture_row(FLOW, {FLT_MAX}), "% 34028E+34");
  EXPECT_EQ(format_picture_row(QUAL, {FLT_MAX}), "%0.340E+39");
  EXPECT_EQ(format_picture_row(QUAL, {-std::numeric_limits<float>::denorm_min()}), "-.000");
  EXPECT_EQ(format_picture_row(PRESS, {std::numeric_limits<float>::denorm_min()}), "   0.0");
  EXPECT_EQ(format_picture_row(FLOW, {std::numeric_limits<float>::quiet_NaN()}), "%NAN");
  EXPECT_EQ(format_picture_row(FLOW, {-std::numeric_limits<float>::infinity()}), "%-INF");
}

TEST(PictureFormatText, FitsTheTextToTheFieldWidth) {
  EXPECT_EQ(format_picture_row("\\     \\|", {std::string("Blr out")}), "Blr out|");
  EXPECT_EQ(format_picture_row("\\     \\|", {std::string("Trb")}), "Trb    |");
  EXPECT_EQ(format_picture_row("\\     \\|", {std::string("Extraction")}), "Extract|");
  EXPECT_EQ(format_picture_row("\\\\|", {std::string("abc")}), "ab|");
}

TEST(PictureFormatRow, WritesLiteralsUpToTheNextUnfilledField) {
  EXPECT_EQ(format_picture_row("a ## b ## c", {}), "a ");
  EXPECT_EQ(format_picture_row("a ## b ## c", {1}), "a  1 b ");
  EXPECT_EQ(format_picture_row("a ## b ## c", {1, 2}), "a  1 b  2 c");
  // Items beyond the last field have no place.
  EXPECT_EQ(format_picture_row("<##>", {1, 2}), "< 1>");
  // Characters that form no field are literal.
  EXPECT_EQ(format_picture_row("\\ x .# #.", {7, 8}), "\\ x .7 8.");
}

std::vector<PictureItem> full_row(float flow) {
  return {std::string("Extr #1"), 404.5f, 670.2f, 1338.4f, 1.0f, 380.0f, flow, 12345.0f};
}

TEST(PictureFormatRow, ResultsRowsHaveTheirFixedLengths) {
  const std::string full = format_picture_row(RESULTS_ROW_PICTURE, full_row(31234.0f));
  EXPECT_EQ(full, "Extr #1    404.5   670.2  1338.4  1.000  380.0    31234   12345");
  EXPECT_EQ(full.size(), 63u);

  const std::string six = format_picture_row(
      RESULTS_ROW_PICTURE, {std::string("Blr out"), 1450.0f, 1000.0f, 1490.5f, 1, 0, 480000.0f});
  EXPECT_EQ(six, "Blr out   1450.0  1000.0  1490.5  1.000    0.0   480000   ");
  EXPECT_EQ(six.size(), 58u);
}

TEST(PictureFormatRow, AWidenedFlowPushesThePowerToTheRight) {
  const std::string row = format_picture_row(RESULTS_ROW_PICTURE, full_row(1234567.0f));
  EXPECT_EQ(row.size(), 65u);
  EXPECT_EQ(row.substr(49, 8), "%1234567");
  EXPECT_EQ(row.substr(60), "12345");
}

}  // namespace
}  // namespace heatbal
