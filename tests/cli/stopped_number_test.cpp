// A number in the screen file that stops before its text does: a plausibility warning naming
// the field, what was read and what stood there; an error under --strict; the value read is the
// value the run uses.

#include <gtest/gtest.h>

#include <string>

#include "cli/batch_command.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using testing_support::read_whole_file;
using testing_support::run_batch_command;
using testing_support::TempDirectory;

const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(StoppedNumber, WarnsFailsUnderStrictAndKeepsTheValueRead) {
  const TempDirectory scratch;
  const std::string sample = read_whole_file(SAMPLE_PLANT);
  const std::string comma =
      scratch.write_file("comma.scr", replaced(sample, ":  480000\r\n", ":  480,000\r\n")).string();
  const std::string plain =
      scratch.write_file("plain.scr", replaced(sample, ":  480000\r\n", ":  480\r\n")).string();
  const std::string warning =
      "warning: field 3 (main steam flow) reads as 480 from '480,000': the number stops before "
      "the text does\n";

  const auto warned = run_batch_command({"--report", comma});
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.err, "heatbal: " + comma + ": " + warning);
  // The run uses the value read, as the file with 480 in it gives.
  EXPECT_EQ(warned.out, run_batch_command({"--report", plain}).out);

  const auto strict = run_batch_command({"--report", comma, "--strict"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out, "");
  EXPECT_EQ(strict.err, "heatbal: " + comma +
                            ": error: field 3 (main steam flow) reads as 480 "
                            "from '480,000': the number stops before the text does\n");

  // A field the command line sets no longer reads its text.
  const auto set = run_batch_command({"--report", comma, "--set", "3=480000", "--strict"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, run_batch_command({"--report", SAMPLE_PLANT}).out);

  // The JSON document lists it with the other warnings.
  const auto json = run_batch_command({"--report", comma, "--json"});
  EXPECT_NE(json.out.find("reads as 480 from '480,000'"), std::string::npos) << json.out;
}

}  // namespace
}  // namespace heatbal
