/*
 * Checks how plant values become the text of diagram labels, mostly with tables of a value and its
 * exact expected string. Values are held in US units, so the tests cover conversion to SI,
 * rounding, grouping of thousands and the matching unit names. Rounding is also compared with the
 * text report's own formatter over a wide range of values, so that the diagram and the report
 * cannot print different digits for one result.
 */
#include "diagram/display_values.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "report/digit_field.hpp"

namespace heatbal::diagram {
namespace {

TEST(RoundedText, RoundsWithoutSeparatorsOrNegativeZero) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  // For 0.15 the stored double is about 0.14999999999999999. Written to 16 digits it reads
  // 0.1500000000000000, a half, so one decimal gives 0.2.
  const Case cases[] = {
      {1450, 1, "1450.0"},
      {1481.36, 1, "1481.4"},
      {347998.7, 0, "347999"},
      {0.9863935, 3, "0.986"},
      {-12.26, 1, "-12.3"},
      {-0.04, 1, "0.0"},  // no "-0.0"
      {-0.4, 0, "0"},
      {-0.0, 2, "0.00"},
      {0.005, 2, "0.01"},
      // Halves go away from zero, decided on the 16-digit expansion as in the text report.
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {4364330.5, 0, "4364331"},
      {1.25, 1, "1.3"},
      {0.15, 1, "0.2"},   // stored a little below 0.15
      {0.95, 1, "1.0"},   // likewise below 0.95
      {9.96, 1, "10.0"},  // the carry adds a digit
      {0.0449, 1, "0.0"},
      {0.06, 1, "0.1"},
      {0.6, 0, "1"},
      {1234.5678, 2, "1234.57"},
      {7e-20, 3, "0.000"},
      {123456789, 0, "123456789"},
      {999999999.4, 0, "999999999"},
      {999999999.6, 0, "1.00000e+09"},  // rounds to 1e9: too long for a label
      {1e9, 1, "1.00000e+09"},
      {-2.5e10, 0, "-2.50000e+10"},
      {1.2345678e12, 2, "1.23457e+12"},
      {std::numeric_limits<double>::max(), 1, "1.79769e+308"},
      {std::numeric_limits<double>::infinity(), 1, "inf"},
      {-std::numeric_limits<double>::infinity(), 1, "-inf"},
      {std::nan(""), 1, "nan"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rounded_text(c.value, c.decimals), c.expected) << c.value;
  }
}

// The report's digit field, trimmed: what the text report prints for the value, but for the
// sign the report keeps on a negative value that rounds to zero.
std::string reported(double value, int decimals) {
  const std::string field = format_digit_field(value, 10, decimals);
  // Drops the blanks that pad the field on the left, since a label has none.
  std::string text = field.substr(field.find_first_not_of(' '));
  // The sign goes only if nothing but zeros and the point follows it: "-0.0" becomes "0.0", while
  // "-0.1" keeps its sign because of the 1.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

TEST(RoundedText, AgreesWithTheTextReport) {
  // Single-precision values as the balance stores them, ties at every magnitude included.
  std::vector<double> values = {0,          0.05f,      0.15f,   0.25f,    0.35f,
                                0.45f,      0.7367f,    59.15f,  1481.35f, 347998.5f,
                                4364330.5f, 8388607.5f, -12.25f, -0.05f};
  // Steps of 1.37 run from 0.001 to just under 1e7 and land on varied digits in every decade. Each
  // step adds the value, its negative and the next float toward zero, so that close neighbours are
  // tried as well.
  for (float value = 0.001f; value < 1e7f; value *= 1.37f) {
    values.push_back(value);
    values.push_back(-value);
    values.push_back(std::nextafter(value, 0.0f));
  }
  for (const double value : values) {
    for (const int decimals : {0, 1, 2, 3}) {
      EXPECT_EQ(rounded_text(value, decimals), reported(value, decimals))
          << value << " to " << decimals;
    }
  }
}

// The inputs make the factors easy to see: 3600 lb/h is 1 lb/s, so the flow result is the pound in
// kilograms, and 3600 Btu/h is 1 Btu/s, so the heat input is the Btu in kJ. At -40 both
// temperature scales agree, which tests the offset together with the factor.
TEST(UnitConversion, UsesTheExactFactors) {
  struct Case {
    Quantity quantity;
    double us_value;
    double expected_si;
  };
  const Case cases[] = {
      {Quantity::pressure, 1, 0.0689475729317831},
      {Quantity::temperature, 212, 100},
      {Quantity::temperature, -40, -40},
      {Quantity::enthalpy, 1, 2.326},
      {Quantity::flow, 3600, 0.45359237},
      {Quantity::heat_rate, 1, 1.05505585262},
      {Quantity::heat_input, 3600, 1.05505585262},  // Btu/h to kW
      {Quantity::power, 74876, 74876},
      {Quantity::quality, 0.986, 0.986},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(converted(c.quantity, c.us_value, Units::si), c.expected_si);
    // US values must come back exactly equal, with no rounding error from a conversion. The SI
    // check above allows a few units in the last place.
    EXPECT_EQ(converted(c.quantity, c.us_value, Units::us), c.us_value);
  }
}

TEST(DisplayText, RoundsEachQuantityAsTheDiagramShowsIt) {
  struct Case {
    Quantity quantity;
    double us_value;
    Units units;
    const char* expected;
  };
  // The number of decimals depends on the unit as well as the quantity: flow has none in lb/h but
  // two in kg/s, where 480000 / 3600 * 0.45359237 = 60.479 gives 60.48. The condenser's 0.7367
  // psia is 5.0795 kPa, shown as 5.08. A difference of 10 F is 5.6 K, whereas a temperature of 10
  // F would be -12.2 C.
  const Case cases[] = {
      {Quantity::flow, 478080.4, Units::us, "478080"},
      {Quantity::flow, 480000, Units::si, "60.48"},
      {Quantity::pressure, 0.73672, Units::us, "0.7"},
      {Quantity::pressure, 14.6959, Units::si, "1.01"},
      {Quantity::temperature, 1000, Units::us, "1000.0"},
      {Quantity::temperature, 1000, Units::si, "537.8"},
      {Quantity::enthalpy, 1481.37, Units::us, "1481.4"},
      {Quantity::enthalpy, 1481.37, Units::si, "3445.7"},
      {Quantity::quality, 0.98639, Units::si, "0.986"},
      {Quantity::power, 18890.4, Units::us, "18890"},
      {Quantity::heat_rate, 9351.127, Units::us, "9351"},
      {Quantity::heat_rate, 9351.127, Units::si, "9866"},
      {Quantity::heat_input, 586855360, Units::us, "586855360"},
      {Quantity::heat_input, 586855360, Units::si, "171990"},
      {Quantity::flow, 1e8, Units::us, "100000000"},
      {Quantity::flow, 1e10, Units::us, "1.00000e+10"},
      // The condenser in inches of mercury absolute (field 9 times 0.49115 is psia) or kPa.
      {Quantity::condenser_pressure, 1.5f * 0.49115f, Units::us, "1.50"},
      {Quantity::condenser_pressure, 1.5f * 0.49115f, Units::si, "5.08"},
      // A temperature difference converts without the offset.
      {Quantity::temperature_difference, 10, Units::us, "10.0"},
      {Quantity::temperature_difference, 10, Units::si, "5.6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(display_text(c.quantity, c.us_value, c.units), c.expected) << c.us_value;
  }
}

// The second argument is how many leading digits are kept; the rest of the whole number turns to
// zeros, so 113320504 to six digits is 113,321,000. Fractions are never shown, even when digits
// are left over: 999.6 gives 1,000. Asking for 15 digits still keeps only nine of a longer number.
TEST(GroupedText, SeparatesThousandsAndKeepsOnlyTheCarriedDigits) {
  struct Case {
    double value;
    int digits;
    const char* expected;
  };
  const Case cases[] = {
      {586855360, 6, "586,855,000"},
      {113320504, 6, "113,321,000"},
      {586855360, 15, "586,855,360"},
      {171990.4, 6, "171,990"},
      {999999.7, 6, "1,000,000"},  // the carry adds a group
      {33211, 6, "33,211"},
      {1234, 6, "1,234"},
      {999.6, 6, "1,000"},
      {999.4, 6, "999"},
      {-586855360, 6, "-586,855,000"},
      {-1234, 6, "-1,234"},
      {0, 6, "0"},
      {1.5e12, 6, "1,500,000,000,000"},
      {3045440123.4, 15, "3,045,440,120"},  // nine digits at most, never the exponent form
      {3045440123.4, 6, "3,045,440,000"},
      {999999999.6, 15, "1,000,000,000"},
      {1.5e15, 6, "1.50000e+15"},  // too long for a label: the exponent form
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grouped_text(c.value, c.digits), c.expected) << c.value << " " << c.digits;
  }
}

// These names must match the units display_text converts to, because a label's number means
// nothing without them. The condenser has its own pair, apart from other pressures, and a
// temperature difference in SI is in K, not degrees Celsius. Quality is a plain ratio, so its name
// is empty.
TEST(UnitNames, NameTheChosenUnits) {
  EXPECT_EQ(unit_name(Quantity::pressure, Units::us), "psia");
  EXPECT_EQ(unit_name(Quantity::pressure, Units::si), "bar");
  EXPECT_EQ(unit_name(Quantity::temperature, Units::si), "\u00b0C");
  EXPECT_EQ(unit_name(Quantity::flow, Units::si), "kg/s");
  EXPECT_EQ(unit_name(Quantity::heat_rate, Units::si), "kJ/kWh");
  EXPECT_EQ(unit_name(Quantity::heat_input, Units::us), "Btu/h");
  EXPECT_EQ(unit_name(Quantity::quality, Units::us), "");
  EXPECT_EQ(unit_name(Quantity::condenser_pressure, Units::us), "inHg");
  EXPECT_EQ(unit_name(Quantity::condenser_pressure, Units::si), "kPa");
  EXPECT_EQ(unit_name(Quantity::temperature_difference, Units::si), "K");
}

}  // namespace
}  // namespace heatbal::diagram
