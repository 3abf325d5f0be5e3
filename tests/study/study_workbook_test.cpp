// --format xlsx --output OUT: the workbook read back (its sheet's XML, by Python's zipfile) holds
// the CSV's cells, the units row and the frozen header; it is written whole or not at all.

#include <gtest/gtest.h>
#include <sys/wait.h>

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

const std::string COMPARE_SCRIPT =
    std::string(HEATBAL_SOURCE_DIR) + "/tests/study/scripts/compare_workbook.py";

// Runs a shell command line in `directory`; standard output and error go to "out" and "err".
int run_shell(const std::string& command, const TempDirectory& directory) {
  const std::string line =
      "cd " + shell_quote(directory.path().string()) + " && (" + command + ") >out 2>err";
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string study_command(const std::string& options) {
  return shell_quote(HEATBAL_BINARY) + " --report " + shell_quote(study_test::SAMPLE_PLANT) + " " +
         options;
}

TEST(StudyWorkbook, HoldsTheCellsOfTheCsvWithUnitsAndAFrozenHeader) {
  struct Case {
    const char* options;
    const char* single_columns;  // whose numbers are floats
    int status;
  };
  const Case cases[] = {
      // The fits with the optimizer, a failing case and asked columns: every number a float.
      {"--sweep 13=20:170:5 --optimize --columns heater.1.ttd,stream.feedwater.flow,"
       "section.3.power",
       "all", 1},
      // IF97: the field values are floats, the results doubles.
      {"--sweep 11=200:700:40 --steam if97 --columns stream.extraction_2.enthalpy", "field_11", 0},
  };
  for (const Case& c : cases) {
    const TempDirectory scratch;
    EXPECT_EQ(run_shell(study_command(c.options) + " --format csv >study.csv", scratch), c.status)
        << scratch.read_file("err");
    ASSERT_EQ(run_shell(study_command(c.options) + " --format xlsx --output study.xlsx", scratch),
              c.status)
        << scratch.read_file("err");
    EXPECT_EQ(scratch.read_file("out"), "") << c.options;  // nothing for the terminal
    ASSERT_EQ(run_shell("python3 " + shell_quote(COMPARE_SCRIPT) + " study.xlsx study.csv " +
                            c.single_columns,
                        scratch),
              0)
        << c.options << "\n"
        << scratch.read_file("out") << scratch.read_file("err");
    const std::string sheet_check =
        "python3 -c 'import zipfile; x = zipfile.ZipFile(\"study.xlsx\").read("
        "\"xl/worksheets/sheet1.xml\").decode(); print(\"<t>Btu/kWh</t>\" in x, \"<t>psia</t>\" "
        "in x)'";
    ASSERT_EQ(run_shell(sheet_check, scratch), 0);
    EXPECT_EQ(scratch.read_file("out"), "True True\n") << c.options;
  }
}

TEST(StudyWorkbook, IsWrittenWholeOrNotAtAll) {
  const TempDirectory scratch;
  scratch.write_file("kept.xlsx", "the old workbook");
  // A case file that stops the study: the rows before it stand, the workbook is not written.
  scratch.write_file("cases.csv", "case,11\nfirst,300\n" + std::string(2 << 20, 'x') + "\n");
  EXPECT_EQ(run_shell(study_command("--cases cases.csv --format xlsx --output kept.xlsx"), scratch),
            1);
  EXPECT_NE(scratch.read_file("err").find("the row is longer than 1 MiB"), std::string::npos)
      << scratch.read_file("err");
  EXPECT_EQ(scratch.read_file("kept.xlsx"), "the old workbook");

  // A folder that does not exist: refused before any case.
  EXPECT_EQ(
      run_shell(study_command("--sweep 11=300:460:3 --format xlsx --output no/such.xlsx"), scratch),
      1);
  EXPECT_NE(scratch.read_file("err").find("no/such.xlsx"), std::string::npos)
      << scratch.read_file("err");

  // A study that ends replaces the file whole.
  ASSERT_EQ(
      run_shell(study_command("--sweep 11=300:460:3 --format xlsx --output kept.xlsx"), scratch), 0)
      << scratch.read_file("err");
  EXPECT_TRUE(scratch.read_file("kept.xlsx").starts_with("PK"));

  // A stop signal: no workbook, and no temporary file left behind.
  ASSERT_EQ(run_shell("mkdir tmp && { TMPDIR=$PWD/tmp " +
                          study_command("--sweep 11=200:700:100000000 --format xlsx --output "
                                        "stopped.xlsx") +
                          " & sleep 0.3; kill -TERM $!; wait $!; echo $? >status; ls tmp; }",
                      scratch),
            0);
  EXPECT_EQ(scratch.read_file("status"), "143\n");
  EXPECT_EQ(scratch.read_file("out"), "");  // the temporary folder is empty
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "stopped.xlsx"));

  // The option pair is a usage error without its other half.
  EXPECT_EQ(run_shell(study_command("--sweep 11=300:460:3 --format xlsx"), scratch), 2);
  EXPECT_NE(scratch.read_file("err").find("give --output OUT"), std::string::npos);
  EXPECT_EQ(run_shell(study_command("--sweep 11=300:460:3 --output x.xlsx"), scratch), 2);
  EXPECT_NE(scratch.read_file("err").find("--output"), std::string::npos);
}

}  // namespace
}  // namespace heatbal
