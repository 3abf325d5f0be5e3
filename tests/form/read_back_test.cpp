/*
 * Puts short forms on the screen, has read_back_fields turn the text right of the colons into
 * floats, and compares the results in field_value, whose slots count from 1. The characters come
 * from the console's screen, so a load or an edit has to put them there first. A number too large
 * for a float raises RunTimeError and leaves its slot as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "form/form_operations.hpp"
#include "form_screen.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal {
namespace {

using form_test::colon_at;
using form_test::FormScreen;

struct ReadCase {
  const char* name;
  std::string line;
  float value;
};

// Test names show the case's name.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadBackText : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadBackText, ParsesTheScreenTextRightOfTheColon) {
  const ReadCase& c = GetParam();
  FormScreen s;
  s.load(c.line + "\r\n");
  ASSERT_EQ(s.form.field_count, 1);
  read_back_fields(s.console, s.form);
  // The comparison is exact, so rounding counts: 16777217 is 2^24 + 1, halfway between two floats,
  // and the tie goes to the even one, 16777216.
  EXPECT_EQ(s.form.field_value[1], c.value);
}

// With the colon in column 75 the digits 12345 stand in columns 76 to 80; the last column is left
// out, which gives 1234.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBackText,
    testing::Values(ReadCase{"PlainNumber", "Flow, lb/h: 480000", 480000.0f},
                    ReadCase{"BlanksInsideANumberAreDropped", "A: 12 5", 125.0f},
                    ReadCase{"ACommaEndsTheNumber", "A: 1,5", 1.0f},
                    ReadCase{"AUnitAfterTheNumber", "Drop: 60 psi", 60.0f},
                    ReadCase{"ExponentAcrossBlanks", "A: -1.5 E+1 psia", -15.0f},
                    ReadCase{"DigitsAfterAUnitDoNotCount", "A: 7 in 9", 7.0f},
                    ReadCase{"NoDigitsReadsZero", "A: none", 0.0f},
                    ReadCase{"RoundedToSinglePrecision", "A: 0.1", 0.1f},
                    ReadCase{"ManyDigitsRoundToSinglePrecision", "A: 16777217", 16777216.0f},
                    ReadCase{"ColonInColumn79ReadsNothing", colon_at(79, "9"), 0.0f},
                    ReadCase{"Column80IsNotRead", colon_at(75, "12345"), 1234.0f}),
    [](const testing::TestParamInfo<ReadCase>& param_info) { return param_info.param.name; });

// The D of Drop could open an exponent, but no digits follow it, so the number stays 480000.
TEST(ReadBackFields, TwoFieldsOnARowReadTheirOwnText) {
  FormScreen s;
  s.load("Flow: 480000  Drop: 60\r\n");
  read_back_fields(s.console, s.form);
  EXPECT_EQ(s.form.field_value[1], 480000.0f);  // the next label ends the number
  EXPECT_EQ(s.form.field_value[2], 60.0f);
}

TEST(ReadBackFields, LargestSingleValueStillFits) {
  FormScreen s;
  s.load("A: 3.402823E38\r\nB: -3.402823E38\r\n");
  read_back_fields(s.console, s.form);
  EXPECT_EQ(s.form.field_value[1], 3.402823e38f);
  EXPECT_EQ(s.form.field_value[2], -3.402823e38f);
}

// 1E39 fits a double but not a float, 1E400 fits neither. Fields 3 and 5 are stored all the same,
// so the error leaves the function only after the remaining fields are read.
TEST(ReadBackFields, OverflowKeepsOnlyTheFailingFieldsOldValues) {
  FormScreen s;
  s.load("A: 1\r\nB: 1E39\r\nC: 3\r\nD: -1E400\r\nE: 5\r\n");
  for (int k = 1; k <= 5; ++k) s.form.field_value[k] = -7.0f;
  try {
    read_back_fields(s.console, s.form);
    FAIL() << "no overflow raised";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(std::string(error.what()), "Overflow");
    EXPECT_EQ(error.site().module, Module::form);
    EXPECT_EQ(error.site().operation, FORM_OP_READ_BACK);
  }
  EXPECT_EQ(s.form.field_value[1], 1.0f);
  EXPECT_EQ(s.form.field_value[2], -7.0f);  // beyond single precision
  EXPECT_EQ(s.form.field_value[3], 3.0f);
  EXPECT_EQ(s.form.field_value[4], -7.0f);  // beyond double
  EXPECT_EQ(s.form.field_value[5], 5.0f);
}

// The fields are read before the prompt on row 24 is replaced, so the error leaves that prompt
// standing.
TEST(ReadBackFields, OverflowInTheEditorRaisesBeforeTheClosingMessage) {
  FormScreen s;
  s.load("A: 1\r\n");
  s.keys.script.type("9E99");
  EXPECT_THROW(s.edit(), RunTimeError);
  EXPECT_EQ(s.row(24), "Make revisions - Press <ESC> when done...");
  EXPECT_EQ(s.form.field_value[1], 0.0f);
}

// Rows 0 and 26 lie just outside the 25 rows. The old 4.0 shows that a zero is written, not the
// slot skipped.
TEST(ReadBackFields, FieldRowOffTheScreenReadsZero) {
  FormScreen s;
  s.form.field_count = 2;
  s.form.field_row[1] = 0;
  s.form.field_row[2] = 26;
  s.form.field_col[1] = s.form.field_col[2] = 1;
  s.form.field_value[1] = s.form.field_value[2] = 4.0f;
  read_back_fields(s.console, s.form);
  EXPECT_EQ(s.form.field_value[1], 0.0f);
  EXPECT_EQ(s.form.field_value[2], 0.0f);
}

}  // namespace
}  // namespace heatbal
