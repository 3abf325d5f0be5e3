// The real program running studies: standard input as the case file, the default format on a
// pipe, and the progress line only on a terminal.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "study_run.hpp"
#include "support/temp_directory.hpp"
#include "support/tmux_session.hpp"

namespace heatbal {
namespace {

using testing_support::shell_quote;
using testing_support::TempDirectory;
using testing_support::TmuxSession;

const std::string BINARY = shell_quote(HEATBAL_BINARY);

// Runs a shell command line in `directory`; standard output and error go to files there.
int run_shell(const std::string& command, const TempDirectory& directory) {
  const std::string line =
      "cd " + shell_quote(directory.path().string()) + " && (" + command + ") >out 2>err";
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A case file whose rows arrive one by one, `pause` seconds apart, on standard input.
std::string slow_cases(int rows, const char* pause) {
  return "(printf 'case,11\\n'; for i in $(seq " + std::to_string(rows) +
         "); do printf \"$i,380\\n\"; sleep " + pause + "; done)";
}

TEST(StudyBinary, StandardInputIsTheCaseFileAndCsvTheFormatOnAPipe) {
  const TempDirectory scratch;
  scratch.write_file("cases.csv", "case,11\nlow,300\nhigh,460\n");
  const std::string study = BINARY + " --report " + shell_quote(study_test::SAMPLE_PLANT);
  ASSERT_EQ(run_shell(study + " --cases - <cases.csv", scratch), 0) << scratch.read_file("err");
  const std::string from_input = scratch.read_file("out");
  EXPECT_EQ(scratch.read_file("err"), "");
  ASSERT_EQ(run_shell(study + " --cases cases.csv --format csv", scratch), 0);
  EXPECT_EQ(from_input, scratch.read_file("out"));
  EXPECT_TRUE(from_input.starts_with("case,field_11,generator_output,")) << from_input;
}

TEST(StudyBinary, EveryNumberOfThreadsWritesTheSameBytes) {
  const TempDirectory scratch;
  const std::string study = BINARY + " --report " + shell_quote(study_test::SAMPLE_PLANT) +
                            " --sweep 11=200:700:30000 --sweep 13=20:170:3 --format csv";
  for (const char* jobs : {"1", "2", "3", "15"}) {
    EXPECT_EQ(run_shell(study + " --jobs " + jobs + " >rows-" + jobs + ".csv", scratch), 1)
        << scratch.read_file("err");  // heater 2 at 20 psia fails
  }
  const std::string one = scratch.read_file("rows-1.csv");
  EXPECT_EQ(study_test::csv_rows(one).size(), 90000u);
  for (const char* jobs : {"2", "3", "15"}) {
    EXPECT_TRUE(scratch.read_file("rows-" + std::string(jobs) + ".csv") == one) << jobs;
  }
}

TEST(StudyBinary, AFullDiskIsARunTimeError) {
  const TempDirectory scratch;
  const std::string study = BINARY + " --report " + shell_quote(study_test::SAMPLE_PLANT) +
                            " --sweep 11=300:460:3 >/dev/full";
  EXPECT_EQ(run_shell("(" + study + ") 2>&1", scratch), 1);
  EXPECT_EQ(scratch.read_file("out"),
            "heatbal: cannot write the output: No space left on device\n");
}

TEST(StudyBinary, NoProgressWhenStandardErrorIsNotATerminal) {
  const TempDirectory scratch;
  const std::string study =
      BINARY + " --report " + shell_quote(study_test::SAMPLE_PLANT) + " --cases -";
  ASSERT_EQ(run_shell(slow_cases(3, "0.6") + " | " + study, scratch), 0);
  EXPECT_EQ(scratch.read_file("err"), "");
  EXPECT_EQ(study_test::csv_rows(scratch.read_file("out")).size(), 3u);
}

TEST(StudyBinary, ProgressLineOnATerminalClearedAtTheEnd) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  const TempDirectory scratch;
  // Rows arrive 0.6 s apart: the study runs for about three seconds, its rows go to a file and
  // its standard error is the terminal.
  const std::string pipeline = slow_cases(5, "0.6") + " | " + BINARY + " --report " +
                               shell_quote(study_test::SAMPLE_PLANT) + " --cases - >out.csv";
  TmuxSession tmux(scratch.path(), "sh -c " + shell_quote(pipeline), scratch.path());
  ASSERT_TRUE(tmux.wait_for_text("cases/s")) << tmux.capture();
  EXPECT_NE(tmux.capture().find(" cases, "), std::string::npos) << tmux.capture();
  const std::optional<int> status = tmux.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << tmux.capture();
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(tmux.capture().find("cases"), std::string::npos) << tmux.capture();
  EXPECT_EQ(study_test::csv_rows(scratch.read_file("out.csv")).size(), 5u);
}

}  // namespace
}  // namespace heatbal
