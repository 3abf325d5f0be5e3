// Text from outside the program (file names, the cells of a case file) reaches standard error
// escaped in every message: usage errors, write errors, run-time errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/batch_command.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using testing_support::run_batch_command;
using testing_support::TempDirectory;

const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

// A screen clear and a window title: what a terminal would obey if they reached it raw.
const std::string HOSTILE = "\x1b[2J\x1b]0;owned\x07";

TEST(EscapedMessages, NoControlCharacterReachesStandardError) {
  const TempDirectory scratch;
  const std::string hostile_folder = (scratch.path() / ("gone" + HOSTILE)).string();
  const std::string cases = scratch.write_file("cases.csv", "11," + HOSTILE + "\n300,1\n").string();
  const std::string hostile_plant = scratch.write_file("plant" + HOSTILE + ".scr", "A: 1\r\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  const Case cases_of_messages[] = {
      {"a bad header column of the case file", {"--report", SAMPLE_PLANT, "--cases", cases}, 2},
      {"--save into a missing folder",
       {"--report", SAMPLE_PLANT, "--save", hostile_folder + "/saved.scr"},
       1},
      {"--diagram into a missing folder",
       {"--report", SAMPLE_PLANT, "--diagram", hostile_folder + "/plant.svg"},
       1},
      {"--sweep-chart into a missing folder",
       {"--report", SAMPLE_PLANT, "--sweep", "11=300:400:2", "--sweep-chart",
        hostile_folder + "/sweep.svg"},
       1},
      {"an output onto the screen file", {"--report", hostile_plant, "--save", hostile_plant}, 2},
      {"a screen file without the plant's fields", {"--report", hostile_plant}, 1},
      {"a set field the form lacks", {"--report", hostile_plant, "--set", "20=1"}, 2},
  };
  for (const Case& c : cases_of_messages) {
    SCOPED_TRACE(c.name);
    const testing_support::BatchRun run = run_batch_command(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\\x1B"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace heatbal
