// --diagram OUT --diagram-case N|best with a study: the diagram of one case, the same drawing as
// the single run of that case.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "study_run.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using study_test::run_heatbal;
using study_test::SAMPLE_PLANT;
using testing_support::TempDirectory;

// The SVG without the ids cairo numbers its surfaces with, which count up in one process.
std::string without_surface_ids(const std::string& svg) {
  // Built once, on the first call, and reused for every drawing. Only the id attribute matches, so
  // id="surface12" becomes id="surface" and the rest of the SVG is still compared byte for byte.
  static const std::regex SURFACE_ID("id=\"surface[0-9]+\"");
  return std::regex_replace(svg, SURFACE_ID, "id=\"surface\"");
}

TEST(StudyDiagramCase, IsTheDiagramOfTheSingleRunOfThatCase) {
  struct Case {
    const char* which;
    const char* steam;
    // The sweep 11=200:700:51 steps by 500 / 50 = 10, so case N sets field 11 to 200 + 10 * (N -
    // 1): case 2 is 210, case 34 is 530 and case 51 is 700.
    const char* setting;  // the --set of the case drawn
  };
  // The sweep's heat rate is lowest at 530 psia (case 34 of 51).
  const Case cases[] = {{"best", "fits", "11=530"},
                        {"2", "fits", "11=210"},
                        {"best", "if97", "11=530"},
                        {"51", "if97", "11=700"}};
  for (const Case& c : cases) {
    // A new directory for each case, so a drawing left by the one before cannot stand in for one
    // that was not written.
    const TempDirectory scratch;
    const std::string study_svg = (scratch.path() / "study.svg").string();
    const std::string single_svg = (scratch.path() / "single.svg").string();
    const study_test::CommandRun study =
        run_heatbal({"--report", SAMPLE_PLANT, "--sweep", "11=200:700:51", "--steam", c.steam,
                     "--diagram", study_svg, "--diagram-case", c.which});
    ASSERT_EQ(study.status, 0) << study.err;
    EXPECT_EQ(study_test::csv_rows(study.out).size(), 51u);  // the rows as without the diagram
    const study_test::CommandRun single =
        run_heatbal({"--report", SAMPLE_PLANT, "--steam", c.steam, "--set", c.setting, "--diagram",
                     single_svg});
    ASSERT_EQ(single.status, 0) << single.err;
    const std::string drawn = scratch.read_file("study.svg");
    // Two empty texts would compare equal below, so the study's drawing must have content for the
    // match to mean anything.
    EXPECT_FALSE(drawn.empty());
    // Comparing inside EXPECT_TRUE keeps a failure message to the case and steam model instead of
    // two whole SVG texts.
    EXPECT_TRUE(without_surface_ids(drawn) == without_surface_ids(scratch.read_file("single.svg")))
        << c.which << " " << c.steam;
  }
}

TEST(StudyDiagramCase, NothingToDrawIsAnErrorAndTheOptionsGoTogether) {
  const TempDirectory scratch;
  const std::string out = (scratch.path() / "case.svg").string();
  struct Case {
    std::vector<std::string> args;
    // 1 when the options are accepted but the study has no such drawing to give, 2 when the
    // options themselves are refused.
    int status;
    const char* message;
  };
  // 13=20:170:3 gives the values 20, 95 and 170, so case 1 is the failing 20 and case 4 is one
  // past the end. In 13=10:20:2 both cases fail, which leaves "best" nothing to choose from.
  const Case cases[] = {
      {{"--sweep", "13=20:170:3", "--diagram", out, "--diagram-case", "1"},
       1,
       "--diagram-case 1: the case was not calculated: Illegal function call"},
      {{"--sweep", "13=20:170:3", "--diagram", out, "--diagram-case", "4"},
       1,
       "--diagram-case 4: the study has no case 4"},
      {{"--sweep", "13=10:20:2", "--diagram", out, "--diagram-case", "best"},
       1,
       "no case of the study was calculated"},
      {{"--sweep", "11=300:460:3", "--diagram", out},
       2,
       "unless --diagram-case N|best names the case"},
      {{"--sweep", "11=300:460:3", "--diagram-case", "best"}, 2, "it needs --diagram OUT"},
      {{"--diagram", out, "--diagram-case", "best"}, 2, "it needs --diagram OUT"},
      {{"--sweep", "11=300:460:3", "--diagram", out, "--diagram-case", "0"}, 2, "'0'"},
      {{"--sweep", "11=300:460:3", "--diagram", out, "--diagram-case", "first"}, 2, "'first'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--report", SAMPLE_PLANT};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const study_test::CommandRun run = run_heatbal(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The cases share one output path, so a file written by one would also show up in the checks
    // after it.
    EXPECT_EQ(scratch.read_file("case.svg"), "") << run.err;  // nothing drawn
  }
}

}  // namespace
}  // namespace heatbal
