#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

struct ProcessRun {
  int status;
  std::string out;
  std::string err;
};

using testing_support::read_whole_file;

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char ch : text) result += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return result + "'";
}

// The real program, without a terminal: no keyboard (standard input is empty), standard output
// and standard error captured apart, TERM unset.
class BatchBinaryTest : public ::testing::Test {
 protected:
  ProcessRun run(const std::vector<std::string>& args) const {
    std::string command = "env -u TERM " + quoted(HEATBAL_BINARY);
    for (const auto& arg : args) command += ' ' + quoted(arg);
    command += " </dev/null >" + quoted((scratch_.path() / "out").string()) + " 2>" +
               quoted((scratch_.path() / "err").string());
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return {status, scratch_.read_file("out"), scratch_.read_file("err")};
  }

  testing_support::TempDirectory scratch_;
};

TEST_F(BatchBinaryTest, ReportGoesToStandardOutputWithoutEscapeSequences) {
  const ProcessRun report = run({"--report", SAMPLE_PLANT, "--optimize"});
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.err, "");
  EXPECT_EQ(report.out.rfind("\f\nLOCATION", 0), 0u);
  EXPECT_NE(report.out.find("Pass # 1\n"), std::string::npos);
  EXPECT_EQ(report.out.find('\x1b'), std::string::npos);
}

TEST_F(BatchBinaryTest, ExitStatusesTellSuccessRunTimeErrorAndUsageError) {
  const std::string no_generator = (scratch_.path() / "no_generator.scr").string();
  {
    std::string content = read_whole_file(SAMPLE_PLANT);
    const std::string value = ":  .985";
    content.replace(content.find(value), value.size(), ":  0");
    std::ofstream(no_generator, std::ios::binary) << content;
  }
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out_start;  // what standard output begins with ("" for nothing)
    const char* err_part;   // a text standard error must hold ("" for nothing at all)
  };
  const Case cases[] = {
      {{"--report", SAMPLE_PLANT}, 0, "LOCATION", ""},
      {{"--report", SAMPLE_PLANT, "--json"}, 0, "{", ""},
      {{"--help"}, 0, "", ""},
      {{"--version"}, 0, "heatbal ", ""},
      {{"--report", no_generator}, 1, "", ": Division by zero in module BALANCE  at address"},
      {{"--report", no_generator, "--json"}, 1, "", ": Division by zero in module BALANCE "},
      {{"--report", (scratch_.path() / "missing.scr").string()},
       1,
       "",
       ": File not found in module "},
      {{"--optimize"}, 2, "", "--help"},
      {{"--report", SAMPLE_PLANT, "--set", "eleven=650"}, 2, "", "--help"},
      {{"--report", SAMPLE_PLANT, "--frobnicate"}, 2, "", "--help"},
      {{"--report", SAMPLE_PLANT, "--diagram", (scratch_.path() / "plant.svg").string()},
       0,
       "LOCATION",
       ""},
      {{"--report", SAMPLE_PLANT, "--diagram", "plant.jpg"}, 2, "", ".svg, .pdf or .png"},
      {{"--report", SAMPLE_PLANT, "--diagram",
        (scratch_.path() / "missing" / "plant.svg").string()},
       1,
       "",
       "heatbal: cannot write "},
      // Without --report the diagram is the interactive program's, which needs a terminal.
      {{"--diagram", (scratch_.path() / "alone.svg").string()}, 2, "", "must be a terminal"},
  };
  for (const auto& c : cases) {
    const ProcessRun result = run(c.args);
    const std::string shown = c.args.back();
    EXPECT_EQ(result.status, c.status) << shown << '\n' << result.err;
    if (*c.out_start == '\0' && c.status != 0) {
      EXPECT_EQ(result.out, "") << shown;
    } else {
      EXPECT_EQ(result.out.rfind(c.out_start, 0), 0u) << shown << '\n' << result.out;
    }
    if (*c.err_part == '\0') {
      EXPECT_EQ(result.err, "") << shown;
    } else {
      EXPECT_NE(result.err.find(c.err_part), std::string::npos) << shown << '\n' << result.err;
    }
  }
  EXPECT_EQ(read_whole_file(scratch_.path() / "plant.svg").rfind("<?xml", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "alone.svg"));
}

}  // namespace
}  // namespace heatbal
