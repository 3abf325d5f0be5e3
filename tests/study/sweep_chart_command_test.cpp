// --sweep-chart through the command line: the rows are those of the study without the chart,
// the chart file is written after them whole or not at all, and what cannot be drawn is told.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "study_run.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using study_test::run_heatbal;
using study_test::SAMPLE_PLANT;
using testing_support::TempDirectory;

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(SweepChartCommand, WritesTheChartBesideTheSameRows) {
  const TempDirectory scratch;
  struct Case {
    std::vector<std::string> study;
    std::string file;
    std::vector<std::string> chart;  // options of the chart alone
    const char* starts;              // the file's first bytes
  };
  const std::vector<Case> cases = {
      {{"--sweep", "11=200:700:6"}, "one.svg", {}, "<?xml"},
      {{"--sweep", "11=200:700:4", "--sweep", "13=100:250:3"},
       "grid.pdf",
       {"--units", "si"},
       "%PDF"},
      // Heater 2 at 5 psia fails with IF97, at 20 psia in STEAM with the fits: the chart is
      // drawn with a gap, the status tells.
      {{"--sweep", "13=5:170:4", "--steam", "if97", "--optimize"}, "gaps.png", {}, "\x89PNG"},
      {{"--sweep", "13=20:170:3"}, "fits-gaps.svg", {}, "<?xml"},
  };
  for (const Case& c : cases) {
    const std::string out = (scratch.path() / c.file).string();
    const auto study = with({"--report", SAMPLE_PLANT, "--format", "csv"}, c.study);
    const study_test::CommandRun plain = run_heatbal(study);
    const study_test::CommandRun charted =
        run_heatbal(with(with(study, {"--sweep-chart", out}), c.chart));
    EXPECT_EQ(charted.out, plain.out) << c.file;
    EXPECT_EQ(charted.status, plain.status) << c.file << charted.err;
    EXPECT_EQ(charted.err, plain.err) << c.file;
    EXPECT_EQ(scratch.read_file(c.file).rfind(c.starts, 0), 0u) << c.file;
  }
}

TEST(SweepChartCommand, AFolderThatTakesNoFileStopsTheStudyBeforeItsFirstRow) {
  const TempDirectory scratch;
  const std::string out = (scratch.path() / "missing" / "sweep.svg").string();
  const study_test::CommandRun run =
      run_heatbal({"--report", SAMPLE_PLANT, "--sweep", "11=200:700:3", "--sweep-chart", out});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("sweep.svg"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(SweepChartCommand, ASweepWithoutACalculatedCaseWritesEveryRowAndNoChart) {
  const TempDirectory scratch;
  const std::string out = (scratch.path() / "sweep.svg").string();
  const study_test::CommandRun run = run_heatbal(
      {"--report", SAMPLE_PLANT, "--format", "csv", "--sweep", "13=10:20:2", "--sweep-chart", out});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(study_test::csv_rows(run.out).size(), 2u);
  EXPECT_NE(run.err.find("cannot draw " + out + ": no case of the sweep could be calculated"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace heatbal
