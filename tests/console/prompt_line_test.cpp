/*
 * Checks how the console asks for a line of text: it writes the prompt and "? ", echoes the keys,
 * and on Enter interprets what was typed. An answer that cannot be taken prints "Redo from start"
 * and asks again. Most tests script the keys first, call prompt_line, then compare the returned
 * text with the rows left on the screen; the table of answers calls interpret_answer directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/prompt_answer.hpp"
#include "support/scripted_keys.hpp"

namespace heatbal {
namespace {

class PromptLineTest : public ::testing::Test {
 protected:
  std::string row(int number) const { return console.screen().trimmed_row(number); }
  void expect_cursor(int row_number, int col) const {
    EXPECT_EQ(console.cursor_row(), row_number);
    EXPECT_EQ(console.cursor_col(), col);
  }

  ScriptedKeys keys;
  Console console{keys};
};

TEST_F(PromptLineTest, AsksAtTheCursorEchoesAndEndsTheLine) {
  keys.type("my.scr\r");
  console.set_cursor(20, 26);
  EXPECT_EQ(console.prompt_line("Screen Filespec..."), "my.scr");
  EXPECT_EQ(row(20), std::string(25, ' ') + "Screen Filespec...? my.scr");
  expect_cursor(21, 1);
  EXPECT_EQ(keys.remaining(), 0u);
}

TEST_F(PromptLineTest, LineFeedEndsTheAnswerToo) {
  keys.type("y\n");
  EXPECT_EQ(console.prompt_line("Optimize (Y/N)..."), "y");
  expect_cursor(2, 1);
}

struct AnswerCase {
  const char* typed;
  std::optional<std::string> answer;  // none: "Redo from start"
};

// Leading blanks, tabs and line ends go, but only blanks go at the end, so "y\t" keeps its tab.
// Quotes protect commas and blanks, and a missing closing quote takes the rest as it is. A comma
// outside quotes, or anything but blanks after the closing quote, gives no answer.
TEST_F(PromptLineTest, TrimsAndTakesQuotedText) {
  const AnswerCase cases[] = {
      {"Y", "Y"},
      {"   Y  ", "Y"},
      {"\t\n y", "y"},
      {"", ""},
      {"    ", ""},
      {"two words ", "two words"},
      {"\"a, b \"", "a, b "},
      {"  \"quoted\"   ", "quoted"},
      {"\"\"", ""},
      {"\"no closing, quote ", "no closing, quote "},
      {"in\"side", "in\"side"},
      {"y\t", "y\t"},
      {"1,2", std::nullopt},
      {",", std::nullopt},
      {"\"a\"b", std::nullopt},
      {"\"a\" ,", std::nullopt},
  };
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(interpret_answer(c.typed), c.answer) << "typed \"" << c.typed << "\"";
  }
}

TEST_F(PromptLineTest, TypedAnswerIsTrimmedAndUnquoted) {
  keys.type("  hb.scr   \r").type("  \"x, y\"  \r");
  EXPECT_EQ(console.prompt_line("A"), "hb.scr");
  EXPECT_EQ(console.prompt_line("B"), "x, y");
  // The screen keeps what was typed, blanks and quotes included; only the returned text is
  // trimmed.
  EXPECT_EQ(row(1), "A?   hb.scr");
  EXPECT_EQ(row(2), "B?   \"x, y\"");
}

// Each refused answer uses two rows, 20-21 and 22-23, so the third prompt falls on row 24.
TEST_F(PromptLineTest, CommaMakesItAskAgainAfterRedoFromStart) {
  keys.type("1,5\r").type("\"a\"b\r").type("Y\r");
  console.set_cursor(20, 1);
  EXPECT_EQ(console.prompt_line("Optimize (Y/N)..."), "Y");
  // The line end after the last answer, on row 24, moved everything up by one.
  EXPECT_EQ(row(19), "Optimize (Y/N)...? 1,5");
  EXPECT_EQ(row(20), "Redo from start");
  EXPECT_EQ(row(21), "Optimize (Y/N)...? \"a\"b");
  EXPECT_EQ(row(22), "Redo from start");
  EXPECT_EQ(row(23), "Optimize (Y/N)...? Y");
  EXPECT_EQ(row(24), "");
  expect_cursor(24, 1);
}

TEST_F(PromptLineTest, BackspaceRemovesAndBlanksTheLastCharacter) {
  // Both the backspace key and code 127 delete: "abx" becomes "ab", "abc" becomes "ab" again, then
  // "d" is added.
  keys.type("abx").backspace().type("c").key(ordinary_key(127)).type("d\r");
  EXPECT_EQ(console.prompt_line("Q"), "abd");
  EXPECT_EQ(console.screen().row_text(1).substr(0, 8), "Q? abd  ");
}

TEST_F(PromptLineTest, BackspaceStopsAtTheStartOfTheAnswer) {
  keys.backspace().backspace().type("n\r");
  EXPECT_EQ(console.prompt_line("Q"), "n");
  EXPECT_EQ(row(1), "Q? n");
}

// "Q? " takes columns 75-77 and "abc" 78-80, so "d" is echoed on row 6. The second backspace has
// to return to column 80 of row 5 to blank the "c".
TEST_F(PromptLineTest, BackspaceGoesBackAcrossAWrap) {
  keys.type("abc").type("d").backspace().backspace();
  keys.key(ordinary_key(KEY_ENTER));
  console.set_cursor(5, 75);
  EXPECT_EQ(console.prompt_line("Q"), "ab");
  EXPECT_EQ(row(5), std::string(74, ' ') + "Q? ab");
  EXPECT_EQ(row(6), "");
  expect_cursor(6, 1);
}

TEST_F(PromptLineTest, BackspaceFindsItsCharacterAfterAScroll) {
  console.set_cursor(25, 1);
  console.write_text("bottom", false);
  // The prompt and 77 letters fill row 24, which scrolls to row 23 before "z" is echoed. The
  // second backspace must therefore blank column 80 of row 23, not of row 24 where that letter was
  // written.
  keys.type(std::string(77, 'a') + "z").backspace().backspace().type("y\r");
  console.set_cursor(24, 1);
  EXPECT_EQ(console.prompt_line("Q"), std::string(76, 'a') + "y");
  // The first 80 columns of the answer scrolled up to row 23 when the echo wrapped.
  EXPECT_EQ(row(23), "Q? " + std::string(76, 'a') + "y");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "bottom");
}

TEST_F(PromptLineTest, OtherKeysAreIgnored) {
  keys.type("a").up().left().home().esc().type("\t\x01").type("b\r");
  EXPECT_EQ(console.prompt_line("Q"), "ab");
  EXPECT_EQ(row(1), "Q? ab");
}

TEST_F(PromptLineTest, TakesAtMost255Characters) {
  // Of the 300 only 255 are taken. The backspace frees one place, "y" fills it and "z" is ignored.
  keys.type(std::string(300, 'x')).backspace().type("yz\r");
  const std::string answer = console.prompt_line("Q");
  EXPECT_EQ(answer, std::string(254, 'x') + "y");
  // "Q? " and 255 characters: rows 1-3 full, 18 columns on row 4.
  EXPECT_EQ(row(4), std::string(17, 'x') + "y");
  expect_cursor(5, 1);
}

// Prompt and "? " are 31 characters and count as one item, so from column 70 they move to row 4
// whole.
TEST_F(PromptLineTest, PromptThatWouldPassColumn80StartsOnTheNextRow) {
  keys.type("n\r");
  console.set_cursor(3, 70);
  console.prompt_line("Revise Original Data (Y/N)...");
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(row(4), "Revise Original Data (Y/N)...? n");
}

}  // namespace
}  // namespace heatbal
