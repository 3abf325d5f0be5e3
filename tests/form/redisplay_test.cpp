/*
 * Loads a form, changes field_value, and checks what redisplay_form then puts on the screen and
 * where it leaves the cursor. A value is written from the column right of its colon as a sign or
 * blank, the digits, one blank and then four more blanks; file text beyond that stays. Several
 * tests go on to read_back_fields or the editor, because leftover or displaced text changes what
 * is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "form/form_operations.hpp"
#include "form_screen.hpp"

namespace heatbal {
namespace {

using form_test::colon_at;
using form_test::FormScreen;

std::pair<int, int> cursor_of(const FormScreen& s) {
  return {s.console.cursor_row(), s.console.cursor_col()};
}

struct ShownCase {
  const char* name;
  float value;
  std::string after_colon;  // row 1 right of the colon in column 30
  float read_back;          // the old text left standing may continue the number
};

// Test names show the case's name.
void PrintTo(const ShownCase& c, std::ostream* os) {
  *os << c.name;
}

class RedisplayValue : public testing::TestWithParam<ShownCase> {};

TEST_P(RedisplayValue, WritesTheValueAfterTheColonOverTheFileText) {
  const ShownCase& c = GetParam();
  FormScreen s;
  s.load(colon_at(30, "1111111111 UNITS") + "\r\nNext line\r\n");
  s.form.field_value[1] = c.value;
  // With the form wiped from the screen, the rows expected below can only come from the lines kept
  // in the form.
  s.console.clear_screen();
  s.console.write_text("results table", true);

  redisplay_form(s.console, s.form);
  EXPECT_EQ(s.row(1), colon_at(30, c.after_colon));
  EXPECT_EQ(s.row(2), "Next line");
  EXPECT_EQ(s.row(3), "");
  EXPECT_EQ(cursor_of(s), std::make_pair(1, 31));

  read_back_fields(s.console, s.form);
  EXPECT_EQ(s.form.field_value[1], c.read_back);
}

// The ten 1s show how far each write reaches. " 2400" and five blanks cover all ten; "-.85" and
// five blanks cover nine, so a 1 remains and, blanks being dropped, reads back as -.851; "
// 1.2E-08" and five blanks take 13 columns and eat into UNITS.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedisplayValue,
    testing::Values(ShownCase{"Whole", 2400.0f, " 2400      UNITS", 2400.0f},
                    ShownCase{"NegativeFraction", -0.85f, "-.85     1 UNITS", -0.851f},
                    ShownCase{"ExponentForm", 1.2e-8f, " 1.2E-08     ITS", 1.2e-8f}),
    [](const testing::TestParamInfo<ShownCase>& param_info) { return param_info.param.name; });

// The first value and its blanks fill columns 6 to 17, which wipes "Dro" but spares the colon in
// column 19. The cursor ends at the first field, not at the last one written.
TEST(RedisplayForm, EachFieldOfARowGetsItsValue) {
  FormScreen s;
  s.load("Flow: 480000  Drop: 60   psi\r\n");
  s.form.field_value[1] = 500000.0f;
  s.form.field_value[2] = 55.0f;
  redisplay_form(s.console, s.form);
  // The four blanks after the first value run over the next label, as the form is written.
  EXPECT_EQ(s.row(1), "Flow: 500000     p: 55     i");
  EXPECT_EQ(cursor_of(s), std::make_pair(1, 6));
}

TEST(RedisplayForm, ValuesReadBackUnchangedByTheEditor) {
  FormScreen s;
  s.load("A: 1\r\nB: 2\r\nC: 3\r\n");
  s.form.field_value[1] = 2400.0f;
  s.form.field_value[2] = -0.85f;
  s.form.field_value[3] = 1.2e-8f;
  redisplay_form(s.console, s.form);
  s.edit();
  EXPECT_EQ(s.form.field_value[1], 2400.0f);
  EXPECT_EQ(s.form.field_value[2], -0.85f);
  EXPECT_EQ(s.form.field_value[3], 1.2e-8f);
}

// Only columns 76 to 80 are free, too few for the 13 characters of the number, so it moves down
// whole and is not split.
TEST(RedisplayWrap, AValueThatWouldPassColumn80StartsTheNextRow) {
  FormScreen s;
  s.load(colon_at(75, "5") + "\r\nremark line\r\n");
  s.form.field_value[1] = 12345678.0f;
  redisplay_form(s.console, s.form);
  EXPECT_EQ(s.row(1), colon_at(75, "5"));
  EXPECT_EQ(s.row(2), " 1.234568E+07");
}

// The number and its own blank end in column 78. Two columns are left for four blanks, so these go
// to row 2 and wipe "rema".
TEST(RedisplayWrap, TheFourBlanksStartTheNextRowWhenTheyDoNotFit) {
  FormScreen s;
  s.load(colon_at(72, "1") + "\r\nremark line\r\n");
  s.form.field_value[1] = 2400.0f;
  redisplay_form(s.console, s.form);
  EXPECT_EQ(s.row(1), colon_at(72, " 2400"));
  EXPECT_EQ(s.row(2), "    rk line");
}

// After "Revise" a form of 24 lines comes back where it was: no line end after the last line
// scrolls it, not even a value that runs past column 80 on row 24.
TEST(RedisplayForm, TwentyFourLinesStayOnTheirRowsAndReadBackTheirValues) {
  FormScreen s;
  std::string bytes;
  for (int line = 1; line <= 23; ++line) bytes += "Line " + std::to_string(line) + ":\r\n";
  bytes += colon_at(75, "") + "\r\n";
  s.load(bytes);
  ASSERT_EQ(s.form.field_count, 24);
  // Each line has one colon, so field number and row number are the same here.
  for (int field = 1; field <= 23; ++field) s.form.field_value[field] = 10.0f * field;
  s.form.field_value[24] = 12345678.0f;  // " 1.234568E+07" does not fit after column 75
  redisplay_form(s.console, s.form);
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(s.row(row), "Line " + std::to_string(row) + ": " + std::to_string(10 * row)) << row;
  }
  EXPECT_EQ(s.row(24), colon_at(75, ""));
  EXPECT_EQ(s.row(25), " 1.234568E+07");
  read_back_fields(s.console, s.form);
  for (int field = 1; field <= 23; ++field) {
    EXPECT_EQ(s.form.field_value[field], 10.0f * field) << field;
  }
  EXPECT_EQ(s.form.field_value[24], 0.0f);  // its value went to the row below
}

TEST(RedisplayOffScreen, FormWithoutFieldsLeavesTheCursorTopLeft) {
  FormScreen s;
  s.load("Title\r\nNo fields\r\n");
  redisplay_form(s.console, s.form);
  EXPECT_EQ(s.row(1), "Title");
  EXPECT_EQ(s.row(2), "No fields");
  EXPECT_EQ(cursor_of(s), std::make_pair(1, 1));
}

// No column is left right of the colon, so the value is dropped and the cursor stays in column 80.
// The next field is still written.
TEST(RedisplayOffScreen, ColonInColumn80ShowsNoValue) {
  FormScreen s;
  s.load(colon_at(80, "") + "\r\nB: 1\r\n");
  s.form.field_value[1] = 9.0f;
  s.form.field_value[2] = 2.0f;
  redisplay_form(s.console, s.form);
  EXPECT_EQ(s.row(1), colon_at(80, ""));
  EXPECT_EQ(s.row(2), "B: 2");
  EXPECT_EQ(cursor_of(s), std::make_pair(1, 80));
}

}  // namespace
}  // namespace heatbal
