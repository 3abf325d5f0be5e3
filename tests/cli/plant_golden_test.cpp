// The published outputs of the example plant files, kept as files and compared byte for byte:
// a change to any number or to the layout of a plant report or document fails here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/batch_command.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

struct GoldenCase {
  const char* name;
  std::vector<std::string> args;
  const char* golden_file;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.name;
}

class PlantGoldenOutput : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(PlantGoldenOutput, IsTheKeptFileByteForByte) {
  // From the repository root, as the documentation's examples run: the document names the file
  // as it was given.
  const testing_support::ScopedWorkingDirectory in_root(HEATBAL_SOURCE_DIR);
  const auto run = testing_support::run_batch_command(GetParam().args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            testing_support::read_whole_file(std::string(HEATBAL_SOURCE_DIR "/tests/golden/") +
                                             GetParam().golden_file));
}

INSTANTIATE_TEST_SUITE_P(
    ExamplePlants, PlantGoldenOutput,
    ::testing::Values(GoldenCase{"SevenHeatersReport",
                                 {"--report", "examples/seven-heaters.toml"},
                                 "plant_seven_heaters.txt"},
                      GoldenCase{"SevenHeatersJson",
                                 {"--report", "examples/seven-heaters.toml", "--json"},
                                 "plant_seven_heaters.json"},
                      GoldenCase{"IdealCycleReport",
                                 {"--report", "examples/ideal-reheat-regenerative.toml"},
                                 "plant_ideal_reheat_regenerative.txt"},
                      GoldenCase{"IdealCycleJson",
                                 {"--report", "examples/ideal-reheat-regenerative.toml", "--json"},
                                 "plant_ideal_reheat_regenerative.json"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

}  // namespace
}  // namespace heatbal
