/*
 * Checks the text console as a grid of 25 rows by 80 columns with positions counted from 1. The
 * tests drive one Console through its public calls and read the outcome back from its grid,
 * cursor, recorded pages or returned keys. The writing tests build on one another's rules: where
 * an item starts, when it wraps, when a line end counts, and when rows 1 to 24 scroll. Keys come
 * from a scripted source, so nothing here needs a real keyboard.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "heatbal/run_time_error.hpp"
#include "support/scripted_keys.hpp"

namespace heatbal {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // The text of rows first..last, trailing blanks removed, one row per line.
  std::string rows(int first, int last) const {
    std::string text;
    // A blank row still adds its line end, so an expected string has exactly one "\n" for each row
    // asked for.
    for (int row = first; row <= last; ++row) text += console.screen().trimmed_row(row) + "\n";
    return text;
  }
  void expect_cursor(int row, int col) const {
    EXPECT_EQ(console.cursor_row(), row);
    EXPECT_EQ(console.cursor_col(), col);
  }
  // Writes "Rnn" with a line end on each of rows 1-25, the cursor left on row 25 column 1.
  void label_every_row() {
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
      console.set_cursor(row, 1);
      // The false asks for no line end, so the cursor stays behind the label. On row 24 a line end
      // would scroll rows 1 to 24 and spoil the labels.
      console.write_text(std::string("R").append(std::to_string(row)), false);
    }
  }

  // Must stay declared before console, which is built from it: members are initialised in
  // declaration order and destroyed in reverse.
  ScriptedKeys keys;
  Console console{keys};
};

// "WAIT" fills columns 5-8 and leaves the cursor on 9; "..." fills 9-11 and its line end goes to
// row 4. Column 12 was not written and reads as a blank, 32.
TEST_F(ConsoleTest, WritesAtTheCursorAndEndsTheLine) {
  console.set_cursor(3, 5);
  console.write_text("WAIT", false);
  expect_cursor(3, 9);
  console.write_text("...", true);
  expect_cursor(4, 1);
  EXPECT_EQ(console.screen().row_text(3).substr(0, 12), "    WAIT... ");
  EXPECT_EQ(console.read_screen_char(3, 5), 'W');
  EXPECT_EQ(console.read_screen_char(3, 12), 32);
}

TEST_F(ConsoleTest, ClearScreenBlanksAndHomes) {
  console.set_cursor(10, 10);
  console.write_text("text", false);
  console.clear_screen();
  EXPECT_EQ(console.screen().text(), std::string(SCREEN_ROWS, '\n'));
  expect_cursor(1, 1);
}

// Filling column 80 moves the cursor to the next row at once. That wrap already ended the line, so
// a line end directly after it is swallowed; otherwise full rows would be followed by an empty
// one. The 85 characters fill row 3 and put five on row 4, where the line end counts as usual.
TEST_F(ConsoleTest, WrapsAfterColumn80AndEndsTheLineOnlyOnce) {
  console.write_text(std::string(80, 'a'), false);
  expect_cursor(2, 1);
  console.write_text("", true);
  expect_cursor(2, 1);
  console.write_text("b", true);
  expect_cursor(3, 1);

  console.write_text(std::string(85, 'c'), true);
  EXPECT_EQ(rows(1, 5), std::string(80, 'a') + "\nb\n" + std::string(80, 'c') + "\nccccc\n\n");
  expect_cursor(5, 1);
}

TEST_F(ConsoleTest, LineEndAfterWrapCountsOnceInsideTextToo) {
  console.write_text(std::string(80, 'x') + "\ny", false);
  EXPECT_EQ(rows(1, 3), std::string(80, 'x') + "\ny\n\n");
  // Anything written after the wrap makes a later line end count again.
  console.set_cursor(5, 80);
  // The "z" in column 80 wraps to row 6. The tab then writes blanks there, which cancels the
  // swallowing, so the empty text's line end moves on to row 7.
  console.write_text("z", false);
  console.write_text("\t", false);
  console.write_text("", true);
  expect_cursor(7, 1);
}

struct PreWrapCase {
  const char* name;
  int start_col;
  int length;
  int end_row;  // where the item's first character lands
  int end_col;
};

// An item is placed as a whole: if start column + length - 1 exceeds 80, it begins in column 1 of
// the next row. From 77, four characters end on 80 and stay; from 78 they would end on 81 and
// move. In column 1 there is nothing to gain by moving, so a long item starts there and wraps.
TEST_F(ConsoleTest, ItemThatWouldPassColumn80StartsOnTheNextRow) {
  const PreWrapCase cases[] = {
      {"fits exactly", 77, 4, 5, 77},
      {"one too long", 78, 4, 6, 1},
      {"column 1 never pre-wraps", 1, 100, 5, 1},
      {"longer than a row", 2, 81, 6, 1},
  };
  for (const PreWrapCase& c : cases) {
    console.clear_screen();
    console.set_cursor(5, c.start_col);
    console.write_text(std::string(c.length, '#'), false);
    EXPECT_EQ(console.read_screen_char(c.end_row, c.end_col), '#') << c.name;
    // For the moved items the old row must be blank, which shows that no part was written before
    // the move.
    if (c.end_row == 6 && c.end_col == 1) {
      EXPECT_EQ(console.screen().trimmed_row(5), "") << c.name;
    }
  }
  // An empty text does not move the cursor on.
  console.set_cursor(5, 80);
  console.write_text("", false);
  expect_cursor(5, 80);
}

// The trailing blank counts towards the width: without it " 2400" would still fit from column 76.
TEST_F(ConsoleTest, NumberWithItsTrailingBlankIsOneItem) {
  // " 2400 " is 6 characters: from column 75 it fits, from column 76 it moves on.
  console.set_cursor(1, 75);
  console.write_number(2400.0f, false);
  EXPECT_EQ(console.screen().row_text(1).substr(74), " 2400 ");
  expect_cursor(2, 1);
  console.set_cursor(3, 76);
  console.write_number(2400.0f, true);
  EXPECT_EQ(rows(3, 4), "\n 2400\n");
  expect_cursor(5, 1);
}

// The form redisplay writes a value and then four blanks: the blanks go to the next row when
// fewer than four columns are left.
TEST_F(ConsoleTest, FourBlanksAfterAValueMoveOnWhenTheyDoNotFit) {
  for (int row = 2; row <= 3; ++row) {
    console.set_cursor(row, 1);
    // 79 characters stop short of column 80, so the row does not wrap. The dashes show which cells
    // later writes replace.
    console.write_text(std::string(79, '-'), false);
  }
  console.set_cursor(2, 72);
  console.write_number(-12.5f, false);  // "-12.5 " in columns 72-77
  // Only columns 78-80 are left on row 2, so the four blanks land on row 3 and overwrite its first
  // four dashes, while the dashes in columns 78-79 stay.
  console.write_text("    ", true);
  EXPECT_EQ(console.screen().row_text(2).substr(68), "----12.5 -- ");
  EXPECT_EQ(console.screen().row_text(3).substr(0, 6), "    --");
  expect_cursor(4, 1);
}

TEST_F(ConsoleTest, LineEndOnRow24ScrollsRows1To24AndRow25Stays) {
  label_every_row();
  console.set_cursor(24, 5);
  console.write_text("last", true);
  expect_cursor(24, 1);
  EXPECT_EQ(console.screen().trimmed_row(1), "R2");
  EXPECT_EQ(console.screen().trimmed_row(22), "R23");
  EXPECT_EQ(console.screen().trimmed_row(23), "R24 last");
  EXPECT_EQ(console.screen().trimmed_row(24), "");
  EXPECT_EQ(console.screen().trimmed_row(25), "R25");
}

// The 80 characters replace the label on row 24, and the wrap scrolls them to row 23 before "bc"
// is written on the emptied row 24.
TEST_F(ConsoleTest, WrapOnRow24ScrollsToo) {
  label_every_row();
  console.set_cursor(24, 1);
  console.write_text(std::string(80, 'a') + "bc", false);
  expect_cursor(24, 3);
  EXPECT_EQ(console.screen().trimmed_row(22), "R23");
  EXPECT_EQ(console.screen().trimmed_row(23), std::string(80, 'a'));
  EXPECT_EQ(console.screen().trimmed_row(24), "bc");
  EXPECT_EQ(console.screen().trimmed_row(25), "R25");
}

// Row 25 never scrolls: a line end or a wrap there goes back to its column 1.
TEST_F(ConsoleTest, LineEndOrWrapOnRow25StaysOnRow25) {
  label_every_row();
  console.set_cursor(25, 5);
  console.write_text("end", true);
  expect_cursor(25, 1);
  // The 80 characters fill row 25 and the wrap returns to its column 1, so "xy" overwrites the
  // first two. The other 78 stay, because neither the wrap nor the line end blanks the row.
  console.write_text(std::string(80, 'z') + "xy", true);
  expect_cursor(25, 1);
  EXPECT_EQ(console.screen().trimmed_row(24), "R24");
  EXPECT_EQ(console.screen().row_text(25), "xy" + std::string(78, 'z'));
}

// Tab stops are columns 1, 9, 17 and so on up to 73. A next_col of 81 stands for the wrap to
// column 1 of the next row.
struct TabCase {
  int start_col;
  int next_col;
};

TEST_F(ConsoleTest, TabWritesBlanksToTheNextStop) {
  const TabCase cases[] = {{1, 9}, {8, 9}, {9, 17}, {10, 17}, {72, 73}, {73, 81}, {80, 81}};
  for (const TabCase& c : cases) {
    console.clear_screen();
    console.set_cursor(1, 1);
    // The row is filled first so that blanks written by the tab differ from cells it merely passed
    // over.
    console.write_text(std::string(80, '#'), false);
    console.set_cursor(1, c.start_col);
    console.write_text("\t", false);
    const int end_row = c.next_col > SCREEN_COLS ? 2 : 1;
    const int end_col = c.next_col > SCREEN_COLS ? 1 : c.next_col;
    EXPECT_EQ(console.cursor_row(), end_row) << "from column " << c.start_col;
    EXPECT_EQ(console.cursor_col(), end_col) << "from column " << c.start_col;
    const std::string row = console.screen().row_text(1);
    const std::size_t blanks = static_cast<std::size_t>(c.next_col - c.start_col);
    EXPECT_EQ(row.substr(c.start_col - 1, blanks), std::string(blanks, ' '));
  }
}

// A carriage return and line feed pair counts as two line ends: "c" is on row 3, row 4 stays empty
// and "d" lands on row 5.
TEST_F(ConsoleTest, CarriageReturnAndLineFeedEachEndTheLine) {
  console.write_text("a\rb\nc\r\nd", true);
  EXPECT_EQ(rows(1, 6), "a\nb\nc\n\nd\n\n");
  expect_cursor(6, 1);
}

TEST_F(ConsoleTest, OtherControlCharactersTakeOneCell) {
  // Codes read back as 0 to 255, so the byte \xff must give 255 and not a negative char value.
  console.write_text("\x01\x1a\x7f\xff", false);
  EXPECT_EQ(console.read_screen_char(1, 1), 1);
  EXPECT_EQ(console.read_screen_char(1, 2), 26);
  EXPECT_EQ(console.read_screen_char(1, 3), 127);
  EXPECT_EQ(console.read_screen_char(1, 4), 255);
  expect_cursor(1, 5);
}

TEST_F(ConsoleTest, EveryWrittenCellTakesTheCurrentColour) {
  console.set_color(14);
  console.write_text("ab", false);
  console.set_color(13);
  // The tab after "c" fills columns 4-8, and its blanks take the colour too, which column 8 shows.
  console.write_text("c\t", false);
  EXPECT_EQ(console.screen().at(1, 1).color, 14);
  EXPECT_EQ(console.screen().at(1, 2).color, 14);
  EXPECT_EQ(console.screen().at(1, 3).color, 13);
  EXPECT_EQ(console.screen().at(1, 8).color, 13);
  EXPECT_EQ(console.color(), 13);
}

TEST_F(ConsoleTest, CursorVisibilityIsKeptInTheGrid) {
  console.set_cursor_visible(false);
  EXPECT_FALSE(console.screen().cursor_visible);
  console.set_cursor_visible(true);
  EXPECT_TRUE(console.screen().cursor_visible);
}

// Passes only if the operation throws a RunTimeError with this message whose site names the
// console module; returning normally is a failure as well.
void expect_illegal_function_call(const std::function<void()>& operation, const char* what) {
  try {
    operation();
    ADD_FAILURE() << "no error for " << what;
  } catch (const RunTimeError& error) {
    EXPECT_STREQ(error.what(), MSG_ILLEGAL_FUNCTION_CALL) << what;
    EXPECT_EQ(error.site().module, Module::console) << what;
  }
}

TEST_F(ConsoleTest, PositionsOffTheScreenAreIllegal) {
  const std::pair<int, int> off_screen[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-3, -3}};
  for (const auto& [row, col] : off_screen) {
    expect_illegal_function_call([&] { console.set_cursor(row, col); }, "set_cursor");
    expect_illegal_function_call([&] { console.read_screen_char(row, col); }, "read_screen_char");
  }
  expect_illegal_function_call([&] { console.set_color(16); }, "set_color 16");
  expect_illegal_function_call([&] { console.set_color(-1); }, "set_color -1");
  // The last legal corner must be accepted, which guards against a limit set one too low.
  console.set_cursor(25, 80);
  expect_cursor(25, 80);
}

// A page is the screen as it stood when clear_screen was called with recording on. The clears
// before and after recording therefore add nothing, and take_pages hands the pages over and leaves
// the list empty.
TEST_F(ConsoleTest, RecordedPagesAreTheScreensThatWereCleared) {
  console.write_text("before recording", false);
  console.clear_screen();
  console.record_pages(true);
  console.write_text("page one", false);
  console.clear_screen();
  console.write_text("page two", false);
  console.clear_screen();
  console.record_pages(false);
  console.clear_screen();
  const std::vector<ScreenGrid> pages = console.take_pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].trimmed_row(1), "page one");
  EXPECT_EQ(pages[1].trimmed_row(1), "page two");
  EXPECT_TRUE(console.take_pages().empty());
}

// Polling returns an empty string when nothing is typed ahead, even with script keys left. Waiting
// takes typed-ahead keys first, so "y" comes before the "b" queued earlier, and throws once both
// are used up.
TEST_F(ConsoleTest, PollSeesTypedAheadKeysOnlyAndWaitTakesTheScript) {
  keys.type("ab").type_ahead("x");
  EXPECT_EQ(console.poll_key(), "x");
  EXPECT_EQ(console.poll_key(), "");
  EXPECT_EQ(console.wait_key(), "a");
  keys.type_ahead("y").up();
  EXPECT_EQ(console.wait_key(), "y");
  EXPECT_EQ(console.wait_key(), "b");
  EXPECT_EQ(console.wait_key(), extended_key(EXT_UP));
  EXPECT_THROW(console.wait_key(), ScriptExhausted);
}

TEST_F(ConsoleTest, FlushDropsTypedAheadKeysAndKeepsTheScript) {
  keys.type_ahead("1").type_ahead("2").type("3");
  console.pause_and_flush_keys();
  EXPECT_EQ(keys.remaining(), 1u);
  EXPECT_EQ(console.wait_key(), "3");
}

}  // namespace
}  // namespace heatbal
