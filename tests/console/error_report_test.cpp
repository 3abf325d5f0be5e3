/*
 * Checks the report shown for a run-time error: a line end, the message with its site, an empty
 * row, the closing text, then a wait for a key. Each test builds an error, shows it on a console
 * with scripted keys and reads the rows back.
 */
#include "console/error_report.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_keys.hpp"

namespace heatbal {
namespace {

class ErrorReportTest : public ::testing::Test {
 protected:
  std::string row(int number) const { return console.screen().trimmed_row(number); }

  ScriptedKeys keys;
  Console console{keys};
};

TEST_F(ErrorReportTest, ShowsMessageSiteAndClosingOnTheirRows) {
  keys.type_ahead("x").type_ahead("y").type("k");
  console.set_cursor(3, 10);
  console.write_text("WAIT...", false);
  // The site prints as two hexadecimal groups: the first goes with the module, 0003 for form and
  // 0005 for balance, the second is the number given here.
  const RunTimeError error(MSG_FILE_NOT_FOUND, {Module::form, 0x0002});
  show_error_report(console, error, CLOSING_RETURN_TO_SYSTEM);

  EXPECT_EQ(row(3), "         WAIT...");
  EXPECT_EQ(row(4), "File not found in module FORM     at address 0003:0002");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6), "Hit any key to return to system");
  EXPECT_EQ(console.cursor_row(), 7);
  EXPECT_EQ(console.cursor_col(), 1);
  // The keys typed before the report are dropped; the awaited key is the script's.
  EXPECT_EQ(keys.remaining(), 0u);
}

TEST_F(ErrorReportTest, StartsOnTheNextRowAfterAWrappedLine) {
  keys.type("k");
  // The wrap already ended row 1, so the report's leading line end is swallowed and the message is
  // on row 2.
  console.write_text(std::string(80, '='), false);
  const RunTimeError error(MSG_OVERFLOW, {Module::balance, 0x0010});
  show_error_report(console, error, CLOSING_REVISE_DATA);
  EXPECT_EQ(row(2), "Overflow in module BALANCE  at address 0005:0010");
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(row(4), "Hit any key to revise the data");
}

TEST_F(ErrorReportTest, WaitsForAKeyAfterTheClosingText) {
  const RunTimeError error(MSG_ILLEGAL_FUNCTION_CALL, {Module::console, 0x0001});
  // With no keys scripted the wait throws, which freezes the screen at that moment: the cursor is
  // still on row 4 because the final line end follows the key.
  EXPECT_THROW(show_error_report(console, error, CLOSING_RETURN_TO_SYSTEM), ScriptExhausted);
  EXPECT_EQ(row(4), "Hit any key to return to system");
  EXPECT_EQ(console.cursor_row(), 4);
}

}  // namespace
}  // namespace heatbal
