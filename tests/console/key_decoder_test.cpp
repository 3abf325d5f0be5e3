#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_source.hpp"

namespace heatbal {
namespace {

using Keys = std::vector<std::string>;

const std::string UP = extended_key(EXT_UP);
const std::string DOWN = extended_key(EXT_DOWN);
const std::string LEFT = extended_key(EXT_LEFT);
const std::string RIGHT = extended_key(EXT_RIGHT);
const std::string HOME = extended_key(EXT_HOME);
const std::string END = extended_key(EXT_END);
const std::string ESC = ordinary_key(KEY_ESC);

struct SequenceCase {
  const char* name;
  std::string bytes;
  Keys expected;
};

// Test names show the case's name.
void PrintTo(const SequenceCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyDecoderSequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(KeyDecoderSequenceTest, DecodesToConsoleKeys) {
  EXPECT_EQ(decode_keys(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyDecoderSequenceTest,
    testing::Values(
        // Cursor keys in normal mode (CSI) and in application mode (SS3).
        SequenceCase{"CsiArrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {UP, DOWN, RIGHT, LEFT}},
        SequenceCase{"Ss3Arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {UP, DOWN, RIGHT, LEFT}},
        // Home and End in every form xterm, tmux, screen, rxvt and the Linux console send.
        SequenceCase{"XtermHomeEnd", "\x1b[H\x1b[F", {HOME, END}},
        SequenceCase{"Ss3HomeEnd", "\x1bOH\x1bOF", {HOME, END}},
        SequenceCase{"Vt220HomeEnd", "\x1b[1~\x1b[4~", {HOME, END}},
        SequenceCase{"RxvtHomeEnd", "\x1b[7~\x1b[8~", {HOME, END}},
        // With Shift or Ctrl held the key still moves.
        SequenceCase{"ModifiedKeys", "\x1b[1;5H\x1b[1;2A\x1b[4;5~", {HOME, UP, END}},
        // Other editing and function keys mean nothing to the program and vanish.
        SequenceCase{"UnusedKeysDropped", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[15~\x1bOP", {}},
        SequenceCase{"LinuxFunctionKeyDropped", "\x1b[[D7", {"7"}},
        // Backspace as 8 whether sent as 8 or 127; Enter as 13 whether sent as 13 or 10.
        SequenceCase{"BackspaceForms", "\x08\x7f", {"\x08", "\x08"}},
        SequenceCase{"EnterForms", "\r\n\x1bOM", {"\r", "\r", "\r"}},
        SequenceCase{"OrdinaryCharacters", "1.5E+3 y", {"1", ".", "5", "E", "+", "3", " ", "y"}},
        SequenceCase{"CtrlCPassesThrough", "\x03", {"\x03"}},
        // Esc on its own, twice in a row, or followed by an ordinary key (Alt+key).
        SequenceCase{"LoneEsc", "\x1b", {ESC}}, SequenceCase{"EscEsc", "\x1b\x1b", {ESC, ESC}},
        SequenceCase{"EscThenKey", "\x1bx", {ESC, "x"}},
        SequenceCase{"EscThenArrow", "\x1b\x1b[A", {ESC, UP}},
        // ESC and an introducer alone are Esc and that key (Alt+[); a sequence cut short after
        // that is dropped.
        SequenceCase{"EscAndBracket", "\x1b[", {ESC, "["}},
        SequenceCase{"UnfinishedCsi", "\x1b[1", {}},
        // A run of digits far past any key's number (it once overflowed an int) means no key;
        // leading zeros do not change the number.
        SequenceCase{"HugeTildeNumberDropped", "\x1b[9999999999~\x1b[4294967297~1", {"1"}},
        SequenceCase{"LeadingZerosKeepTheNumber", "\x1b[00000000001~", {HOME}},
        SequenceCase{"ControlInsideSequence", "\x1b[\x03", {ESC, "[", "\x03"}},
        SequenceCase{"Mixed", "3\x1b[1~4\x1b[B\x7f\x1b", {"3", HOME, "4", DOWN, "\x08", ESC}}),
    [](const testing::TestParamInfo<SequenceCase>& param_info) {
      return std::string(param_info.param.name);
    });

// What terminals send besides keys: replies, mouse reports, strings, and sequences longer than
// any key's. Each is dropped whole, however long, and the key after it comes out by itself.
TEST(KeyDecoderTest, DropsUnusualAndOverlongSequencesWhole) {
  const std::string long_osc = "\x1b]0;" + std::string(10000, 'x') + "\x07";
  const std::string long_csi = "\x1b[" + std::string(1000, '9') + "~";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"overlong tilde sequence", "\x1b[1;1;1;1;1;1;1;1;1;1;1;1~"},
      {"a thousand digits", long_csi},
      {"overlong letter sequence", "\x1b[1;2;3;4;5;6;7;8;9;10;11A"},
      {"SGR mouse report, overlong", "\x1b[<0;9999999999;9999999999M"},
      {"SGR mouse release", "\x1b[<0;12;5m"},
      {"X10 mouse report", "\x1b[M !!"},
      {"X10 mouse report, 8-bit bytes", "\x1b[M\xff\x80\x1b"},
      {"device attributes reply", "\x1b[?1;2c"},
      {"cursor position report", "\x1b[12;40R"},
      {"bracketed paste mark", "\x1b[200~"},
      {"SS3 with parameters", "\x1bO1;5P"},
      {"OSC colour reply, BEL", "\x1b]11;rgb:ffff/ffff/ffff\x07"},
      {"OSC colour reply, ST", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
      {"OSC of 10000 bytes", long_osc},
      {"OSC cancelled", "\x1b]0;title\x18"},
      {"DCS reply", "\x1bP1$r0m\x1b\\"},
      {"APC", "\x1b_Gi=1;OK\x1b\\"},
      {"PM", "\x1b^private\x1b\\"},
      {"SOS", "\x1bXstring\x1b\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_keys(c.bytes + "7"), Keys{"7"}) << c.name;
    // The same bytes one at a time, with keys taken in between.
    KeyDecoder decoder;
    Keys keys;
    for (unsigned char byte : c.bytes + "7") {
      decoder.feed(byte);
      while (decoder.has_key()) keys.push_back(decoder.take());
    }
    EXPECT_EQ(keys, Keys{"7"}) << c.name;
  }
}

TEST(KeyDecoderTest, ControlKeysAndTheNextSequenceEndADroppedOne) {
  // Ctrl-C always gets through, also in the middle of a sequence.
  EXPECT_EQ(decode_keys("\x1b[1;2;3\x03"), Keys{"\x03"});
  EXPECT_EQ(decode_keys("\x1b[1;1;1;1;1;1;1;1;1;1;1\x03"), Keys{"\x03"});
  // An ESC ends the sequence before it and starts its own.
  EXPECT_EQ(decode_keys("\x1b[1;2\x1b[A"), Keys{UP});
  EXPECT_EQ(decode_keys("\x1b]0;title\x1b[B"), Keys{DOWN});
}

TEST(KeyDecoderTest, AStringGoesOnPastTheEscDelayUntilItEnds) {
  KeyDecoder decoder;
  for (unsigned char byte : std::string("\x1b]11;rgb:ff")) decoder.feed(byte);
  decoder.escape_delay_passed();
  EXPECT_FALSE(decoder.pending());
  for (unsigned char byte : std::string("ff/ffff/ffff\x07x")) decoder.feed(byte);
  EXPECT_EQ(decoder.take(), "x");
  EXPECT_FALSE(decoder.has_key());

  // A string that never ends: the Esc key ends it, and counts.
  for (unsigned char byte : std::string("\x1b]0;stuck")) decoder.feed(byte);
  decoder.feed(27);
  EXPECT_TRUE(decoder.pending());
  decoder.escape_delay_passed();
  EXPECT_EQ(decoder.take(), ESC);
  decoder.feed('y');
  EXPECT_EQ(decoder.take(), "y");
}

TEST(KeyDecoderTest, EscWaitsForTheDelayBeforeItIsKnown) {
  KeyDecoder decoder;
  decoder.feed(27);
  EXPECT_TRUE(decoder.pending());
  EXPECT_FALSE(decoder.has_key());
  decoder.feed('[');
  decoder.feed('4');
  EXPECT_FALSE(decoder.has_key());
  decoder.feed('~');
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.take(), END);

  decoder.feed(27);
  decoder.escape_delay_passed();
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.take(), ESC);
  EXPECT_EQ(decoder.take(), "");
}

TEST(KeyDecoderTest, KeysComeOutInTheOrderTyped) {
  KeyDecoder decoder;
  for (unsigned char byte : std::string("a\x1bOHb")) decoder.feed(byte);
  EXPECT_EQ(decoder.take(), "a");
  EXPECT_EQ(decoder.take(), HOME);
  EXPECT_EQ(decoder.take(), "b");
  EXPECT_FALSE(decoder.has_key());
}

}  // namespace
}  // namespace heatbal
