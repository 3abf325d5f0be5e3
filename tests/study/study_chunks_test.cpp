// A case file split by rows and run in chunks, as GNU parallel spreads it over cores and hosts
// and as a cluster's job array runs one chunk per task: the merged output, with one header, is
// the output of one --cases run of the whole file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "study_run.hpp"
#include "support/temp_directory.hpp"
#include "support/tmux_session.hpp"

namespace heatbal {
namespace {

using testing_support::shell_quote;
using testing_support::TempDirectory;

// Runs a bash script in `directory` with the built program first on PATH and the sample plant
// there as hb.scr; standard error goes to the file "err".
int run_script(const std::string& script, const TempDirectory& directory) {
  directory.write_file("hb.scr", testing_support::read_whole_file(study_test::SAMPLE_PLANT));
  directory.write_file("script.sh", script);
  const std::string bin_dir = std::filesystem::path(HEATBAL_BINARY).parent_path().string();
  const std::string line = "cd " + shell_quote(directory.path().string()) +
                           " && PATH=" + shell_quote(bin_dir) +
                           ":\"$PATH\" bash -eo pipefail script.sh 2>err";
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool parallel_available() {
  return std::system("parallel --version >/dev/null 2>&1") == 0;
}

// 1500 named cases over heater 1 and 2 pressures; heater 2 below about 30 psia fails, and one
// row is malformed, so the chunks hold failing cases too.
constexpr const char* MAKE_CASE_FILE = R"(
awk 'BEGIN {
  print "case,11,13"
  for (i = 1; i <= 1500; i++) {
    if (i == 700) { print "p700,not a number,100"; continue }
    printf "p%d,%d,%d\n", i, 250 + i % 350, 10 + (i * 7) % 190
  }
}' >cases.csv
# The whole file in one run: the output the chunks must give.
heatbal --report hb.scr --cases cases.csv --format csv >whole.csv || test $? -eq 1
)";

TEST(StudyChunks, GnuParallelOverSeveralJobsGivesTheOutputOfOneRun) {
  if (!parallel_available()) GTEST_SKIP() << "GNU parallel is not installed";
  const TempDirectory scratch;
  // Chunks of about 4 kB (some 250 rows), each with the header; four at a time; the output in
  // input order; the chunks' headers after the first dropped.
  const std::string recipe = R"(
parallel --pipe --header 1 --keep-order --block 4k --jobs 4 --joblog jobs.log \
    heatbal --report hb.scr --cases - --jobs 1 --format csv <cases.csv |
  awk 'NR == 1 { header = $0; print; next } $0 != header' >merged.csv || true
)";
  ASSERT_EQ(run_script(MAKE_CASE_FILE + recipe, scratch), 0) << scratch.read_file("err");
  const std::string whole = scratch.read_file("whole.csv");
  EXPECT_EQ(study_test::csv_rows(whole).size(), 1500u);
  EXPECT_NE(whole.find("Illegal function call"), std::string::npos);
  EXPECT_NE(whole.find("p700,,"), std::string::npos);
  EXPECT_EQ(scratch.read_file("merged.csv"), whole);
  // The job log: a header line and a line per chunk.
  const std::string log = scratch.read_file("jobs.log");
  EXPECT_GE(std::count(log.begin(), log.end(), '\n'), 1 + 4) << log;
}

TEST(StudyChunks, SplitChunksRunOneByOneGiveTheOutputOfOneRun) {
  const TempDirectory scratch;
  // The job array's way: the data rows split into files of 400, each run with the header (a
  // task per chunk), the results joined with the first chunk's header alone.
  const std::string recipe = R"(
tail -n +2 cases.csv | split -l 400 -d -a 4 - chunk-
for chunk in chunk-*; do
  { head -n 1 cases.csv; cat "$chunk"; } |
    heatbal --report hb.scr --cases - --format csv >"result-${chunk#chunk-}.csv" || test $? -eq 1
done
{ head -n 1 result-0000.csv; for result in result-*.csv; do tail -n +2 "$result"; done; } >merged.csv
ls chunk-* | wc -l >number-of-chunks
)";
  ASSERT_EQ(run_script(MAKE_CASE_FILE + recipe, scratch), 0) << scratch.read_file("err");
  EXPECT_EQ(scratch.read_file("number-of-chunks"), "4\n");
  EXPECT_EQ(scratch.read_file("merged.csv"), scratch.read_file("whole.csv"));
}

}  // namespace
}  // namespace heatbal
