/*
 * Runs the field editor on a form in memory with scripted keys, then checks the rows, the cursor
 * and the numbers read back. A test loads the form text, queues its keys in keys.script and calls
 * edit(), in that order. The screen is recorded in keys.seen at each key wait, so a test can look
 * at states in the middle of an edit as well as at the final one. Rows, columns and field numbers
 * count from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "form/form_operations.hpp"
#include "form_screen.hpp"

namespace heatbal {
namespace {

using form_test::colon_at;
using form_test::FormScreen;

constexpr const char* THREE_FIELDS = "Temperature: 1000\r\nPressure:  1450\r\n  Flow: 480000\r\n";

// Wait 0 comes before the first key, so wait n shows the effect of the first n keys. at() throws
// if the editor never reached that wait, which fails the test instead of reading past the end.
std::pair<int, int> cursor_at_wait(const FormScreen& s, std::size_t wait) {
  const ScreenGrid& shown = s.keys.seen.at(wait);
  return {shown.cursor_row, shown.cursor_col};
}

TEST(FieldEditorMessages, ShownWhileEditingThenTheClosingMessage) {
  FormScreen s;
  s.load(THREE_FIELDS);
  s.edit();
  const ScreenGrid& editing = s.keys.seen.front();
  EXPECT_EQ(editing.trimmed_row(23), "Use up/down/home/end keys to change fields");
  EXPECT_EQ(editing.trimmed_row(24), "Make revisions - Press <ESC> when done...");
  // "Temperature:" fills columns 1 to 12, so editing starts in column 13, right of the colon, even
  // though a blank stands there.
  EXPECT_EQ(std::make_pair(editing.cursor_row, editing.cursor_col), std::make_pair(1, 13));

  const ScreenGrid& closing = s.keys.seen.back();
  EXPECT_EQ(closing.trimmed_row(23), "Use up/down/home/end keys to change fields");
  // The full row is compared because this message has 37 characters and the one it replaces has
  // 41: without the padding to 80 columns, the tail of the old message would remain.
  EXPECT_EQ(closing.row_text(24), "Press any key to begin calculation..." + std::string(43, ' '));
  // The message has its own colour, and the console must be back at 14 afterwards.
  EXPECT_EQ(closing.at(24, 1).color, 13);
  EXPECT_EQ(s.console.color(), 14);
  EXPECT_EQ(s.keys.seen.size(), 2u);  // Esc, then the one closing key
  EXPECT_EQ(s.keys.script.remaining(), 0u);
  // The form itself stands unchanged.
  EXPECT_EQ(s.row(1), "Temperature: 1000");
  EXPECT_EQ(s.row(3), "  Flow: 480000");
}

TEST(FieldEditorMessages, EscWithoutChangesReadsTheFileValues) {
  FormScreen s;
  s.load(THREE_FIELDS);
  s.edit();
  EXPECT_EQ(s.form.field_value[1], 1000.0f);
  EXPECT_EQ(s.form.field_value[2], 1450.0f);
  EXPECT_EQ(s.form.field_value[3], 480000.0f);
}

TEST(FieldEditorMoves, UpAndDownWrapAroundHomeAndEndGoToTheEnds) {
  FormScreen s;
  s.load(THREE_FIELDS);
  // Seven keys give the eight positions below. The column is not carried from field to field: it
  // follows each field's own colon.
  s.keys.script.up().down().down().down().end().home().key(extended_key(59));
  s.edit();
  const std::vector<std::pair<int, int>> expected{
      {1, 13},   // start: field 1
      {3, 8},    // Up on field 1: the last field
      {1, 13},   // Down on the last field: field 1
      {2, 10},   // Down
      {3, 8},    // Down
      {3, 8},    // End
      {1, 13},   // Home
      {1, 13}};  // an unknown extended key changes nothing
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cursor_at_wait(s, i), expected[i]) << "at key wait " << i;
  }
}

TEST(FieldEditorMoves, EveryCallStartsAtFieldOne) {
  FormScreen s;
  s.load(THREE_FIELDS);
  // If the second edit() resumed where the first one stopped, the 9 would land in the Pressure
  // row.
  s.keys.script.down().type("7");
  s.edit();
  s.keys.script.type("9");
  s.edit();
  EXPECT_EQ(s.row(1), "Temperature:9");
  EXPECT_EQ(s.row(2), "Pressure:7");
}

TEST(FieldEditorMoves, LeftStopsRightOfTheColonAndRightStopsInColumn79) {
  FormScreen s;
  // The second colon is in column 76, so its value starts in column 77 and two Rights reach the
  // limit of 79. In the first row Right goes on past the end of the text, to columns 4 and 5.
  s.load("A:1\r\n" + colon_at(76, "123") + "\r\n");
  s.keys.script.left().right().right().left();
  s.keys.script.down().right().right().right().right().right();
  s.edit();
  const std::vector<std::pair<int, int>> expected{{1, 3},  {1, 3},  {1, 4},  {1, 5},  {1, 4},
                                                  {2, 77}, {2, 78}, {2, 79}, {2, 79}, {2, 79}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cursor_at_wait(s, i), expected[i]) << "at key wait " << i;
  }
}

struct OvertypeCase {
  const char* name;
  std::string line;
  int rights;  // Right presses before typing
  const char* typed;
  std::string shown;
  // The number read from the row after the edit. The cases use values a float holds exactly, so
  // they can be compared with EXPECT_EQ.
  float value;
};

// Test names show the case's name.
void PrintTo(const OvertypeCase& c, std::ostream* os) {
  *os << c.name;
}

class FieldEditorOvertype : public testing::TestWithParam<OvertypeCase> {};

TEST_P(FieldEditorOvertype, ClearsTheOldTextRightOfTheFirstCharacter) {
  const OvertypeCase& c = GetParam();
  FormScreen s;
  s.load(c.line + "\r\n");
  // With the colon in column 2, typing begins in column 3 + rights: for "P:2400" and 2 Rights the
  // 5 replaces the first 0 in column 5 and the last 0 is cleared, leaving 245.
  for (int i = 0; i < c.rights; ++i) s.keys.script.right();
  s.keys.script.type(c.typed);
  s.edit();
  EXPECT_EQ(s.row(1), c.shown);
  EXPECT_EQ(s.form.field_value[1], c.value);
}

// The first accepted character blanks the old text to its right, up to the next blank after that
// text. In "P: 2400 99" the 3 goes into column 3, columns 4 to 7 are cleared and 99 stays; reading
// skips the blanks between, so the value is 399.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldEditorOvertype,
    testing::Values(OvertypeCase{"OnTheSignBlank", "P: 2400", 0, "3", "P:3", 3.0f},
                    OvertypeCase{"OnTheFirstDigit", "P:2400", 0, "3", "P:3", 3.0f},
                    OvertypeCase{"InTheFirstOfTwoBlanks", "P:  2400", 0, "3", "P:3", 3.0f},
                    OvertypeCase{"OnTheThirdCharacter", "P:2400", 2, "5", "P:245", 245.0f},
                    OvertypeCase{"FurtherCharactersClearNothing", "P: 2400      psia", 0, "-1.5E2",
                                 "P:-1.5E2     psia", -150.0f},
                    OvertypeCase{"ClearingStopsAtTheBlankAfterTheOldText", "P: 2400 99", 0, "3",
                                 "P:3     99", 399.0f},
                    OvertypeCase{"ABlankOvertypesToo", "P:2400", 1, " ", "P:2", 2.0f},
                    OvertypeCase{"AllNumberCharacters", "P:", 0, "()*+,-./0123456789DEde",
                                 "P:()*+,-./0123456789DEde", 0.0f},
                    OvertypeCase{"OtherKeysAreIgnored", "P: 2400", 0, "x\r\tZ", "P: 2400", 2400.0f},
                    OvertypeCase{"TextRunningToColumn80IsCleared", colon_at(74, " 1234A"), 0, "7",
                                 colon_at(74, "7"), 7.0f}),
    [](const testing::TestParamInfo<OvertypeCase>& param_info) { return param_info.param.name; });

TEST(FieldEditorBackspace, BlanksLeftOfTheCursorAndPassesTheColon) {
  FormScreen s;
  s.load("AB:5\r\n");
  // The cursor starts in column 4. Each Backspace steps left and then blanks the column it
  // reaches: first the colon in column 3, then the B. The 5 is still read, so reading the value
  // does not depend on the colon being on the screen.
  s.keys.script.backspace().backspace();
  s.edit();
  EXPECT_EQ(s.row(1), "A  5");
  EXPECT_EQ(cursor_at_wait(s, 2), std::make_pair(1, 2));
  EXPECT_EQ(s.form.field_value[1], 5.0f);
}

TEST(FieldEditorBackspace, TypingAfterBackspaceOvertypesFromThere) {
  FormScreen s;
  s.load("P: 2400\r\n");
  // Three Rights reach column 6, and the Backspaces blank the 4 and the 2. The 9 then goes into
  // column 4 and must also clear the 00 left in columns 6 and 7, beyond a blank.
  s.keys.script.right().right().right().backspace().backspace().type("9");
  s.edit();
  EXPECT_EQ(s.row(1), "P: 9");
  EXPECT_EQ(s.form.field_value[1], 9.0f);
}

TEST(FieldEditorOffScreen, Column1StopsLeftAndBackspace) {
  FormScreen s;
  s.load("A:5\r\n");
  // Two Backspaces erase the colon and the A and reach column 1; the third and the Left have
  // nowhere to go.
  s.keys.script.backspace().backspace().backspace().left().type("7");
  s.edit();
  EXPECT_EQ(cursor_at_wait(s, 3), std::make_pair(1, 1));
  EXPECT_EQ(cursor_at_wait(s, 4), std::make_pair(1, 1));
  EXPECT_EQ(s.row(1), "7");  // the 7 in column 1 clears the old text
}

TEST(FieldEditorOffScreen, NothingIsTypedInColumn80) {
  FormScreen s;
  s.load(colon_at(77, "12") + "\r\n");
  // The value has columns 78 and 79. The 3 and the 4 fill them and move the cursor to column 80,
  // where the 5 and the 6 are dropped.
  s.keys.script.type("345").right().type("6");
  s.edit();
  EXPECT_EQ(s.row(1), colon_at(77, "34"));
  EXPECT_EQ(cursor_at_wait(s, 2), std::make_pair(1, 80));
  EXPECT_EQ(cursor_at_wait(s, 4), std::make_pair(1, 80));  // Right in column 80 stays
  EXPECT_EQ(s.form.field_value[1], 34.0f);
}

TEST(FieldEditorOffScreen, ColonInColumn80PutsTheCursorInColumn80AndReadsZero) {
  FormScreen s;
  s.load("A: 1\r\n" + colon_at(80, "") + "\r\n");
  // Set beforehand so that the 0 checked below must come from the edit and cannot be a value left
  // from loading.
  s.form.field_value[2] = 8.0f;
  s.keys.script.down().type("5").left().right();
  s.edit();
  EXPECT_EQ(cursor_at_wait(s, 1), std::make_pair(2, 80));
  EXPECT_EQ(cursor_at_wait(s, 2), std::make_pair(2, 80));  // the 5 was not written
  EXPECT_EQ(cursor_at_wait(s, 3), std::make_pair(2, 80));  // Left at the value position stays
  EXPECT_EQ(s.row(2), colon_at(80, ""));
  EXPECT_EQ(s.form.field_value[2], 0.0f);
}

TEST(FieldEditorOffScreen, FormWithoutFieldsWaitsForEscOnly) {
  FormScreen s;
  s.load("No fields here\r\n");
  s.keys.script.type("5").up().down().right().backspace();
  s.edit();
  EXPECT_EQ(s.row(1), "No fields here");
  // Six waits: one before each of the five keys and one before Esc.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(cursor_at_wait(s, i), std::make_pair(1, 1));
  EXPECT_EQ(s.row(24), "Press any key to begin calculation...");
  EXPECT_EQ(s.keys.script.remaining(), 0u);
}

}  // namespace
}  // namespace heatbal
