// --save through the command line: the screen file written with the run's --set values, only
// their numbers changed, and loading it gives exactly those values.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_command.hpp"
#include "cli/batch_mode.hpp"
#include "form/screen_file.hpp"
#include "heatbal/plant_fields.hpp"
#include "heatbal/screen_form.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using testing_support::TempDirectory;

const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

using SaveRun = testing_support::BatchRun;

SaveRun run_heatbal(const std::vector<std::string>& args) {
  return testing_support::run_batch_command(args);
}

// Only the first match is changed. A missing `from` fails the test without stopping it and returns
// the text unchanged, so a pattern must be specific enough that its first match is the intended
// one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Cuts the text at each "\r\n" and puts `line_end` there instead: "a\r\nb" with "\n" gives "a\nb".
// Text after the last "\r\n" is kept without an added line end.
std::string with_line_ends(const std::string& crlf_text, const std::string& line_end) {
  std::string text;
  for (std::size_t start = 0; start < crlf_text.size();) {
    const std::size_t end = crlf_text.find("\r\n", start);
    if (end == std::string::npos) {
      text += crlf_text.substr(start);
      break;
    }
    text += crlf_text.substr(start, end - start) + line_end;
    start = end + 2;
  }
  return text;
}

// The sample plant with units and a remark after some numbers, so that what follows a number
// is seen to stay.
std::string sample_with_units() {
  std::string text = testing_support::read_whole_file(SAMPLE_PLANT);
  // The "\r\n" in the pattern ties the match to a number that ends its line, so the sample has to
  // be stored with CRLF line ends. With LF alone nothing would match and `replaced` would report
  // it.
  text = replaced(text, ":  1450\r\n", ":  1450 psia\r\n");
  text = replaced(text, ":  380\r\n", ":  380  psia (was 360)\r\n");
  return text;
}

struct SaveCase {
  // Also used as the test's name suffix, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* name;
  std::string file;      // the screen file of --report
  std::string expected;  // what --save writes
};

// GoogleTest finds this overload through the namespace of `SaveCase`. Without it, a failing case
// would be described by the raw bytes of the struct.
void PrintTo(const SaveCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<SaveCase> save_cases() {
  // Builds the expected file by text replacement alone, independent of the code that saves. Field
  // 2 gets no replacement: 1450.0 equals the 1450 already there, so its text must stay. The "psia"
  // after 380 is the remark that `sample_with_units` put in.
  const auto expected_of = [](const std::string& file) {
    std::string text = replaced(file, ":  380  psia", ":  420  psia");
    text = replaced(text, ":  480000", ":  475E3");
    return replaced(text, ":  .88", ":  .875");
  };
  const std::string crlf = sample_with_units();
  const std::string lf = with_line_ends(crlf, "\n");
  // The end mark and the text after it are separate literals because a hex escape takes every hex
  // digit that follows: in "\x1aafter" the letters "af" would become part of the escape. The tail
  // looks like a field with the number 9 and must come through unchanged.
  const std::string ctrl_z = crlf + "\x1a" + "after the end mark: 9\r\n";
  return {{"CrLf", crlf, expected_of(crlf)},
          {"Lf", lf, expected_of(lf)},
          {"CtrlZ", ctrl_z, expected_of(ctrl_z)}};
}

class SaveOption : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveOption, WritesTheRunsValuesAndKeepsEveryOtherByte) {
  const SaveCase& c = GetParam();
  const TempDirectory scratch;
  const std::string file = scratch.write_file("plant.scr", c.file).string();
  const std::string out = (scratch.path() / "saved.scr").string();
  // 3=475E3 is written in its shortest text; 6=.875 replaces the number; 2 keeps its value.
  const std::vector<std::string> settings{"--set", "11=420",   "--set", "3=475000",
                                          "--set", "6=0.8750", "--set", "2=1450.0"};

  std::vector<std::string> report_args{"--report", file};
  report_args.insert(report_args.end(), settings.begin(), settings.end());
  // The two argument lists differ only in --save, so any difference between the outputs compared
  // below comes from that option.
  std::vector<std::string> save_args = report_args;
  save_args.insert(save_args.end(), {"--save", out});

  const SaveRun saved = run_heatbal(save_args);
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.err, "");
  // The run prints its report as without --save.
  EXPECT_EQ(saved.out, run_heatbal(report_args).out);
  EXPECT_EQ(testing_support::read_whole_file(out), c.expected);

  // Loading the saved file gives exactly the run's values, and so the same report.
  const ScreenForm loaded = read_screen_form(read_screen_file_bytes(out));
  // Exact comparison works because each expected value has an exact single precision form; 0.875,
  // for example, is 7/8.
  EXPECT_EQ(loaded.field_value[HEATER_1_PRESSURE], 420.0f);
  EXPECT_EQ(loaded.field_value[MAIN_STEAM_FLOW], 475000.0f);
  EXPECT_EQ(loaded.field_value[BOILER_EFFICIENCY], 0.875f);
  EXPECT_EQ(loaded.field_value[BOILER_PRESSURE], 1450.0f);
  EXPECT_EQ(run_heatbal({"--report", out}).out, saved.out);
}

// The prefix makes these tests LineEnds/SaveOption, a suite apart from the plain SaveOption tests
// below, which do not use the fixture.
INSTANTIATE_TEST_SUITE_P(LineEnds, SaveOption, testing::ValuesIn(save_cases()),
                         [](const testing::TestParamInfo<SaveCase>& param_info) {
                           return param_info.param.name;
                         });

TEST(SaveOption, WithoutSetValuesTheCopyIsTheFile) {
  const TempDirectory scratch;
  const std::string out = (scratch.path() / "copy.scr").string();
  const SaveRun saved = run_heatbal({"--report", SAMPLE_PLANT, "--save", out});
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(testing_support::read_whole_file(out), testing_support::read_whole_file(SAMPLE_PLANT));
}

TEST(SaveOption, TheOptimizersPressuresAreNotSaved) {
  const TempDirectory scratch;
  const std::string out = (scratch.path() / "saved.scr").string();
  const SaveRun saved =
      run_heatbal({"--report", SAMPLE_PLANT, "--set", "11=420", "--optimize", "--save", out});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const ScreenForm loaded = read_screen_form(read_screen_file_bytes(out));
  EXPECT_EQ(loaded.field_value[HEATER_1_PRESSURE], 420.0f);
  // Heater 2 is not set on the command line, so its number must be the plant's own and not one
  // found by the search.
  EXPECT_EQ(loaded.field_value[HEATER_2_PRESSURE], 170.0f);
}

TEST(SaveOption, AValueThatCannotEndByColumn79WritesNothing) {
  const TempDirectory scratch;
  // Field 1's number stands in column 77: three characters fit by column 79, four do not.
  const std::string line = "  Boiler outlet temperature, F ...................:  1000\r\n";
  // 74 dots, the colon and the space fill columns 1 to 76. So 999 and 990 occupy columns 77 to 79,
  // while 1001 would reach column 80.
  const std::string narrow_plant = replaced(testing_support::read_whole_file(SAMPLE_PLANT), line,
                                            std::string(74, '.') + ": 999\r\n");
  const std::string file = scratch.write_file("narrow.scr", narrow_plant).string();
  const std::string out = (scratch.path() / "saved.scr").string();

  // Old content is put there first, so this run also shows that an existing file is replaced.
  scratch.write_file("saved.scr", "old content");
  const SaveRun fits = run_heatbal({"--report", file, "--set", "1=990", "--save", out});
  ASSERT_EQ(fits.status, 0) << fits.err;
  EXPECT_EQ(testing_support::read_whole_file(out),
            replaced(narrow_plant, ": 999\r\n", ": 990\r\n"));

  // The old content is restored because the run above replaced it. Finding it intact after the
  // refused run shows that the value is checked before the target is touched.
  scratch.write_file("saved.scr", "old content");
  const SaveRun too_long = run_heatbal({"--report", file, "--set", "1=1001", "--save", out});
  EXPECT_EQ(too_long.status, 1);
  // A failed save also holds back the report, so standard output stays empty.
  EXPECT_EQ(too_long.out, "");
  EXPECT_EQ(too_long.err,
            "heatbal: " + out + ": field 1: the value 1001 cannot end by column 79\n");
  EXPECT_EQ(testing_support::read_whole_file(out), "old content");
}

TEST(SaveOption, AFileThatCannotBeWrittenIsARunTimeError) {
  const TempDirectory scratch;
  // The parent directory does not exist, and the run is expected to fail with the system's error
  // text, not to create it.
  const std::string out = (scratch.path() / "no such directory" / "saved.scr").string();
  const SaveRun saved = run_heatbal({"--report", SAMPLE_PLANT, "--set", "11=420", "--save", out});
  EXPECT_EQ(saved.status, 1);
  EXPECT_EQ(saved.out, "");
  EXPECT_EQ(saved.err, "heatbal: cannot write " + out + ": No such file or directory\n");
}

TEST(SaveOption, ASetValueTheRunRefusesIsReportedByTheRunAndNothingIsWritten) {
  const TempDirectory scratch;
  const std::string out = (scratch.path() / "saved.scr").string();
  const SaveRun outside = run_heatbal({"--report", SAMPLE_PLANT, "--set", "30=1", "--save", out});
  EXPECT_EQ(outside.status, 2);
  // 1E39 is above the largest single precision number, about 3.4E38, so this run fails with status
  // 1, while the field number 30 above ends with status 2.
  const SaveRun overflow =
      run_heatbal({"--report", SAMPLE_PLANT, "--set", "11=1E39", "--save", out});
  EXPECT_EQ(overflow.status, 1);
  EXPECT_NE(overflow.err.find("Overflow"), std::string::npos) << overflow.err;
  // Both runs name the same target, so this one check after them covers both.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace heatbal
