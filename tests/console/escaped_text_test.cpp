// Outside text shown on a terminal: no byte of it can move the cursor or start an escape
// sequence, and what is printable stays readable.

#include "console/escaped_text.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace heatbal {
namespace {

TEST(EscapedText, ControlCharactersAndBrokenUtf8AsHexPrintableTextAsItIs) {
  struct Case {
    std::string text;
    const char* shown;
  };
  const Case cases[] = {
      {"hb.scr", "hb.scr"},
      {"\x1b[2Jplant.scr", "\\x1B[2Jplant.scr"},
      {std::string("a\0b\tc\rd\x7f", 8), "a\\x00b\\x09c\\x0Dd\\x7F"},
      {"back\\slash", "back\\\\slash"},  // the escape itself stays unambiguous
      {"K\xc3\xa4lte \xe2\x82\xac", "K\xc3\xa4lte \xe2\x82\xac"},  // UTF-8 letters stay
      {"\xc2\x9b"
       "2J",
       "\\xC2\\x9B2J"},  // an 8-bit CSI in UTF-8
      {"\x9b"
       "2J",
       "\\x9B2J"},                          // the same byte alone
      {"\xc3", "\\xC3"},                    // a cut sequence
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escape_control_characters(c.text), c.shown) << c.shown;
    std::ostringstream written;
    write_escaped(written, c.text);
    EXPECT_EQ(written.str(), c.shown) << c.shown;
  }
}

TEST(EscapedText, EachLineOfAMessageKeepsItsLineEnd) {
  EXPECT_EQ(escape_control_characters_in_lines("one \x1b[A\ntwo\n"), "one \\x1B[A\ntwo\n");
}

}  // namespace
}  // namespace heatbal
