/*
 * Checks how a heatbal command line is sorted into three outcomes: options for a batch report,
 * options for the interactive program, or an exit status that ends the run. Whole command lines go
 * through parse_command_line with string streams in place of standard output and standard error,
 * so a test sees the result and both texts together. The form of a single --set value is tested
 * directly on parse_field_setting, and the usage error cases then show that a refused value ends
 * in an exit status. File names are compared as text only.
 */
#include "cli/batch_options.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "heatbal/version.hpp"

namespace heatbal {
namespace {

struct ParseRun {
  CommandLine parsed;
  std::string out;
  std::string err;
};

// The pointers borrow from args, whose strings may be gone once the caller's statement ends, so
// what the tests read from the parsed result later must be its own copy of the text.
ParseRun parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"heatbal"};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  CommandLine parsed = parse_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
  return {std::move(parsed), out.str(), err.str()};
}

// Each argument is followed by a space, so a failure message can append run.err directly.
std::string shown(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& arg : args) text += arg + ' ';
  return text;
}

TEST(BatchOptionsTest, FieldSettingTakesFieldNumberAndTheNumberAfterTheEquals) {
  struct Case {
    const char* text;
    int field;
    const char* value_text;
  };
  // The value stays text exactly as typed, while the field becomes a number: 007 is field 7, but
  // 0000.0000 keeps its zeros. A d is taken as an exponent letter like e. 1e+39 passes although it
  // is too large for single precision, so this step checks the form and not the size.
  const Case cases[] = {
      {"11=650", 11, "650"},   {"100=.5", 100, ".5"},           {"007=3", 7, "3"},
      {"3=-4.", 3, "-4."},     {"20=+1E3", 20, "+1E3"},         {"6=2.5d-3", 6, "2.5d-3"},
      {"9=1e+39", 9, "1e+39"}, {"1=0000.0000", 1, "0000.0000"},
  };
  for (const auto& c : cases) {
    const auto setting = parse_field_setting(c.text);
    ASSERT_TRUE(setting.has_value()) << c.text;
    EXPECT_EQ(setting->field, c.field) << c.text;
    EXPECT_EQ(setting->value_text, c.value_text) << c.text;
  }
}

TEST(BatchOptionsTest, FieldSettingRejectsAnythingButFieldNumberEqualsNumber) {
  // Fields 0 and 101 lie just outside the accepted range, and 99999999999 does not fit a 32-bit
  // int. NaN, inf, 0x10 and a leading space are accepted by strtod, so a plain call to it would
  // not be strict enough. An exponent needs digits both before and after its letter.
  for (const char* text :
       {"11",    "=650",  "x=1",           "1.5=2",   "-1=2",   "+1=2",       "0=1",    "101=1",
        " 1=2",  "1 =2",  "99999999999=1", "",        "11=",    "1=NaN",      "1=nan",  "1=inf",
        "1=abc", "1=1,5", "1= 1",          "1=1 ",    "1=1 2",  "1=150 psia", "1=.",    "1=-",
        "1=1E",  "1=1E+", "1=E5",          "1=1.2.3", "1=0x10", "1=8=0",      "1=1e5.5"}) {
    EXPECT_FALSE(parse_field_setting(text).has_value()) << '"' << text << '"';
  }
}

TEST(BatchOptionsTest, ReadsReportFileFlagsAndSettingsInOrder) {
  const ParseRun run = parse({"--report", "plant.scr", "--json", "--set", "11=650", "--optimize",
                              "--set", "13=150", "--set", "11=700", "--strict"});
  ASSERT_TRUE(run.parsed.batch.has_value()) << run.err;
  EXPECT_FALSE(run.parsed.exit_status.has_value());
  const BatchOptions& options = *run.parsed.batch;
  EXPECT_EQ(options.report_file, "plant.scr");
  EXPECT_TRUE(options.optimize);
  EXPECT_TRUE(options.json);
  EXPECT_TRUE(options.strict);
  // Both settings of field 11 are kept, 650 at index 0 and 700 at index 2, with field 13 between
  // them: the parser neither merges nor reorders. ASSERT guards the indexing below.
  ASSERT_EQ(options.settings.size(), 3u);
  EXPECT_EQ(options.settings[0].field, 11);
  EXPECT_EQ(options.settings[0].value_text, "650");
  EXPECT_EQ(options.settings[1].field, 13);
  EXPECT_EQ(options.settings[2].value_text, "700");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

TEST(BatchOptionsTest, PlainReportHasNoFlagsAndNoSettings) {
  const ParseRun run = parse({"--report=hb.scr"});
  ASSERT_TRUE(run.parsed.batch.has_value()) << run.err;
  EXPECT_EQ(run.parsed.batch->report_file, "hb.scr");
  EXPECT_FALSE(run.parsed.batch->optimize);
  EXPECT_FALSE(run.parsed.batch->json);
  EXPECT_FALSE(run.parsed.batch->strict);
  EXPECT_TRUE(run.parsed.batch->settings.empty());
}

TEST(BatchOptionsTest, WithoutReportTheInteractiveProgramTakesAFileAndItsOptions) {
  struct Case {
    std::vector<std::string> args;
    DialogueOptions expected;
    const char* diagram_file;  // nullptr: no diagram
    diagram::Units units;
  };
  // expected lists the screen file first, then the save file. After "--" an argument that begins
  // with a dash is a file name, and the extension PDF is taken in capitals. In rows without a
  // diagram the units are only a filler and are not compared.
  const Case cases[] = {
      {{}, {}, nullptr, diagram::Units::us},
      {{"plant.scr"}, {"plant.scr", ""}, nullptr, diagram::Units::us},
      {{"--diagram", "cycle.svg", "plant.scr"}, {"plant.scr", ""}, "cycle.svg", diagram::Units::us},
      {{"--diagram=cycle.PDF", "--units", "si", "--save=out.scr"},
       {"", "out.scr"},
       "cycle.PDF",
       diagram::Units::si},
      {{"--", "-odd.scr"}, {"-odd.scr", ""}, nullptr, diagram::Units::us},
  };
  for (const Case& c : cases) {
    const ParseRun run = parse(c.args);
    EXPECT_FALSE(run.parsed.exit_status.has_value()) << shown(c.args) << run.err;
    EXPECT_FALSE(run.parsed.batch.has_value()) << shown(c.args);
    EXPECT_EQ(run.parsed.dialogue.screen_file, c.expected.screen_file) << shown(c.args);
    EXPECT_EQ(run.parsed.dialogue.save_file, c.expected.save_file) << shown(c.args);
    // Presence must match in both directions, and ASSERT keeps the checks below from dereferencing
    // an empty optional.
    ASSERT_EQ(run.parsed.interactive_diagram.has_value(), c.diagram_file != nullptr)
        << shown(c.args);
    if (c.diagram_file) {
      EXPECT_EQ(run.parsed.interactive_diagram->file, c.diagram_file) << shown(c.args);
      EXPECT_EQ(run.parsed.interactive_diagram->units, c.units) << shown(c.args);
    }
    EXPECT_EQ(run.err, "") << shown(c.args);
  }
}

TEST(BatchOptionsTest, UsageErrorsNameWhatIsWrongAndExitWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* named;  // the message names this first
  };
  // --set takes one value, so in "--set 11=1 12=2" the second pair is a stray argument and is the
  // one named. Some rows are refused for a combination whose parts are known options, such as
  // --steam if97 with --sweep.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"plant.scr", "--frobnicate"}, "--frobnicate"},
      {{"--optimize"}, "--optimize needs --report FILE"},
      {{"--json"}, "--json needs --report FILE"},
      {{"--set", "11=650"}, "--set needs --report FILE"},
      {{"plant.scr", "--strict"}, "--strict needs --report FILE"},
      {{"--report"}, "--report"},
      {{"--report", "hb.scr", "--set", "x=1"}, "--set"},
      {{"--report", "hb.scr", "--set", "11"}, "--set"},
      {{"--report", "hb.scr", "--set", "0=1"}, "--set"},
      {{"--report", "hb.scr", "--set", "101=1"}, "--set"},
      {{"--report", "hb.scr", "--set", "1=NaN"}, "--set"},
      {{"--report", "hb.scr", "--set", "1=abc"}, "--set"},
      {{"--report", "hb.scr", "--set", "11="}, "--set"},
      {{"--report", "hb.scr", "--set"}, "--set"},
      {{"--report", "hb.scr", "--set", "11=1", "12=2"}, "12=2"},
      {{"--report", "hb.scr", "--bogus"}, "--bogus"},
      {{"--report", "hb.scr", "extra.scr"}, "extra.scr"},
      {{"--sweep", "11=100:200:3"}, "--sweep needs --report FILE"},
      {{"--report", "hb.scr", "--steam", "compare", "--cases", "plants.csv"}, "--cases"},
      {{"--report", "hb.scr", "--steam", "if97", "--sweep", "11=100:200:3"},
       "studies use the fits"},
      {{"--report", "a.scr", "--report", "b.scr"}, "--report"},
      {{"a.scr", "b.scr"}, "b.scr"},
  };
  for (const Case& c : cases) {
    const ParseRun run = parse(c.args);
    EXPECT_FALSE(run.parsed.batch.has_value()) << shown(c.args);
    ASSERT_TRUE(run.parsed.exit_status.has_value()) << shown(c.args);
    EXPECT_EQ(*run.parsed.exit_status, EXIT_USAGE_ERROR) << shown(c.args);
    EXPECT_EQ(run.out, "") << shown(c.args);
    // The text may stand anywhere in the message, so wording around it can change without breaking
    // the test.
    EXPECT_NE(run.err.find(c.named), std::string::npos) << shown(c.args) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << shown(c.args) << run.err;
  }
}

TEST(BatchOptionsTest, AnArgumentInAMessageHasItsControlCharactersEscaped) {
  const ParseRun run = parse({"--bo\x1b[2Jgus"});
  ASSERT_TRUE(run.parsed.exit_status.has_value());
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  // Only the escape byte is replaced, by the four characters \x1B; the printable rest of the
  // sequence stays readable.
  EXPECT_NE(run.err.find("--bo\\x1B[2Jgus"), std::string::npos) << run.err;
}

TEST(BatchOptionsTest, HelpListsTheOptionsOnStandardOutput) {
  const ParseRun run = parse({"--help"});
  EXPECT_FALSE(run.parsed.batch.has_value());
  ASSERT_TRUE(run.parsed.exit_status.has_value());
  EXPECT_EQ(*run.parsed.exit_status, EXIT_BATCH_OK);
  for (const char* option : {"--report", "--optimize", "--json", "--set", "--strict", "--version",
                             "--diagram", "--units", "--save", "FILE"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(run.err, "");
}

TEST(BatchOptionsTest, VersionPrintsProgramNameAndVersion) {
  const ParseRun run = parse({"--version"});
  EXPECT_FALSE(run.parsed.batch.has_value());
  ASSERT_TRUE(run.parsed.exit_status.has_value());
  EXPECT_EQ(*run.parsed.exit_status, EXIT_BATCH_OK);
  EXPECT_EQ(run.out, version_text() + "\n");
  // The check above compares the output with version_text() itself; this one ties it to the
  // program name and VERSION.
  EXPECT_EQ(run.out.rfind(std::string("heatbal ") + VERSION, 0), 0u);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace heatbal
