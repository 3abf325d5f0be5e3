// The published outputs of the sample plant, kept as files and compared byte for byte: a change
// to any number the program prints fails here.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_mode.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

struct GoldenCase {
  const char* name;
  std::vector<std::string> options;
  const char* golden_file;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.name;
}

class GoldenOutput : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenOutput, IsTheKeptFileByteForByte) {
  // Run from the repository root, as README's examples are: the JSON document names the file
  // as it was given.
  const testing_support::ScopedWorkingDirectory in_root(HEATBAL_SOURCE_DIR);
  std::vector<const char*> argv{"heatbal", "--report", "hb.scr"};
  for (const std::string& option : GetParam().options) argv.push_back(option.c_str());
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(run_batch(static_cast<int>(argv.size()), argv.data(), out, err), 0) << err.str();
  const std::string golden = testing_support::read_whole_file(
      std::string(HEATBAL_SOURCE_DIR "/tests/golden/") + GetParam().golden_file);
  EXPECT_EQ(out.str(), golden);
}

INSTANTIATE_TEST_SUITE_P(
    SamplePlant, GoldenOutput,
    ::testing::Values(GoldenCase{"Report", {}, "sample_report.txt"},
                      GoldenCase{"OptimizerPages", {"--optimize"}, "sample_optimize.txt"},
                      GoldenCase{"Json", {"--json"}, "sample.json"},
                      GoldenCase{
                          "OptimizerJson", {"--optimize", "--json"}, "sample_optimize.json"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

}  // namespace
}  // namespace heatbal
