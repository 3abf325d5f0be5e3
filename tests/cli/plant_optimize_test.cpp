// --optimize and --search-chart on a plant file: the exported classic plant gives the screen
// file's IF97 search to the bit, the report of every pass, the JSON "optimizer" member, the
// search chart written only when the run succeeds, and a plant file's search that fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/batch_command.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using nlohmann::json;
using testing_support::run_batch_command;
using testing_support::TempDirectory;

const std::string SOURCE_DIR = HEATBAL_SOURCE_DIR;
const std::string SAMPLE_PLANT = SOURCE_DIR + "/hb.scr";
const std::string SEVEN_HEATERS = SOURCE_DIR + "/examples/seven-heaters.toml";

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Screen plants by --set on the sample: heaters and reheat in and out, the temperature limit.
struct ScreenPlant {
  const char* name;
  std::vector<std::string> settings;
};

const ScreenPlant SCREEN_PLANTS[] = {
    {"sample", {}},
    {"no reheat", {"--set", "19=0"}},
    {"no open heater", {"--set", "15=0"}},
    {"no heaters 2 and 4, no reheat", {"--set", "13=0", "--set", "17=0", "--set", "19=0"}},
    {"temperature limit", {"--set", "20=470"}},
    {"no blowdown, no pressure drop", {"--set", "4=0", "--set", "5=0"}},
};

TEST(PlantOptimize, ExportedClassicPlantGivesTheScreenFilesIf97SearchToTheBit) {
  for (const ScreenPlant& screen : SCREEN_PLANTS) {
    SCOPED_TRACE(screen.name);
    const TempDirectory scratch;
    const std::string exported = (scratch.path() / "classic.toml").string();
    const std::vector<std::string> classic_args = with(
        {"--report", SAMPLE_PLANT, "--steam", "if97", "--optimize", "--export-plant", exported},
        screen.settings);
    const auto classic = run_batch_command(with(classic_args, {"--json"}));
    ASSERT_EQ(classic.status, 0) << classic.err;
    const auto through_file = run_batch_command({"--report", exported, "--optimize", "--json"});
    ASSERT_EQ(through_file.status, 0) << through_file.err;
    const json expected = json::parse(classic.out).at("optimizer");
    const json search = json::parse(through_file.out).at("optimizer");

    EXPECT_EQ(search.at("passes"), expected.at("passes"));
    EXPECT_EQ(search.at("settled"), expected.at("settled"));
    const json& rates = search.at("pass_heat_rate");
    const json& expected_rates = expected.at("pass_heat_rate");
    ASSERT_EQ(rates.size(), expected_rates.size());
    for (std::size_t pass = 0; pass < rates.size(); ++pass) {
      EXPECT_EQ(rates[pass].get<double>(), expected_rates[pass].get<double>()) << "pass " << pass;
    }
    const json& balance = search.at("balance");
    EXPECT_EQ(balance.at("totals").at("gross_heat_rate").get<double>(),
              expected.at("balance").at("gross_heat_rate").get<double>());
    for (int k = 1; k <= 4; ++k) {
      const json& screen_pressure = expected.at("balance").at("state_pressure").at(k);
      const json& heater = balance.at("heaters").at(static_cast<std::size_t>(k - 1));
      if (screen_pressure.get<double>() == 0) continue;  // out of service
      EXPECT_EQ(heater.at("shell_pressure").get<double>(), screen_pressure.get<double>())
          << "heater " << k;
    }

    // The printed run: a page for the first balance, one per pass with its pass line, and the
    // final balance.
    const auto report = run_batch_command({"--report", exported, "--optimize"});
    ASSERT_EQ(report.status, 0) << report.err;
    const int passes = search.at("passes").get<int>();
    EXPECT_EQ(count_of(report.out, "\f\n"), std::size_t(passes) + 2);
    for (int pass = 1; pass <= passes; ++pass) {
      EXPECT_EQ(count_of(report.out, "\nPass #" + std::to_string(pass) + "\n"), 1u) << pass;
    }
  }
}

TEST(PlantOptimize, JsonHasTheFirstBalanceAndTheOptimizerMember) {
  const auto plain = run_batch_command({"--report", SEVEN_HEATERS, "--json"});
  const auto optimized = run_batch_command({"--report", SEVEN_HEATERS, "--json", "--optimize"});
  ASSERT_EQ(optimized.status, 0) << optimized.err;
  const json first = json::parse(plain.out);
  json document = json::parse(optimized.out);
  const json search = document.at("optimizer");
  document.erase("optimizer");
  EXPECT_EQ(document, first) << "the document's own balance is the first one";
  EXPECT_TRUE(search.at("settled").get<bool>());
  EXPECT_EQ(search.at("pass_heat_rate").size(), search.at("passes").get<std::size_t>());
  const json& balance = search.at("balance");
  for (const char* member : {"units", "streams", "heaters", "expansions", "pumps", "totals"}) {
    EXPECT_TRUE(balance.contains(member)) << member;
  }
  EXPECT_EQ(balance.at("heaters").size(), 7u);
  EXPECT_EQ(balance.at("totals").at("gross_heat_rate"), search.at("pass_heat_rate").back());
  EXPECT_LT(balance.at("totals").at("gross_heat_rate").get<double>(),
            first.at("totals").at("gross_heat_rate").get<double>());
}

TEST(PlantOptimize, SearchChartIsWrittenForAPlantFile) {
  const TempDirectory scratch;
  const std::string chart = (scratch.path() / "search.svg").string();
  const auto run =
      run_batch_command({"--report", SEVEN_HEATERS, "--optimize", "--search-chart", chart});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = testing_support::read_whole_file(chart);
  for (int k = 1; k <= 7; ++k) {
    EXPECT_NE(svg.find(">heater " + std::to_string(k) + ": "), std::string::npos) << k;
  }
  // Named by the file's name, as the other charts are, not by the path it was given as.
  EXPECT_NE(svg.find(">Optimizer search: seven-heaters.toml<"), std::string::npos);
  EXPECT_EQ(svg.find(SOURCE_DIR), std::string::npos);
}

TEST(PlantOptimize, NothingIsWrittenWhenTheRunFails) {
  const TempDirectory scratch;
  const std::string chart = (scratch.path() / "search.svg").string();
  // A plant that cannot be calculated: status 1, the key's place, no chart.
  const auto failed = run_batch_command({"--report", SEVEN_HEATERS, "--set", "heater.1.ttd=-300",
                                         "--optimize", "--search-chart", chart});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("heater.1.ttd"), std::string::npos) << failed.err;
  EXPECT_FALSE(std::filesystem::exists(chart));
  // A chart of an unknown type is a usage error before anything runs.
  const auto wrong_type = run_batch_command(
      {"--report", SEVEN_HEATERS, "--optimize", "--search-chart", chart + ".bmp"});
  EXPECT_EQ(wrong_type.status, 2);
}

TEST(PlantOptimize, SearchChartNeedsOptimize) {
  const auto run = run_batch_command({"--report", SEVEN_HEATERS, "--search-chart", "s.svg"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--optimize"), std::string::npos) << run.err;
}

TEST(PlantOptimize, StrictFailsOnAWarningAndPrintsNothing) {
  const TempDirectory scratch;
  const std::string chart = (scratch.path() / "search.svg").string();
  // A TTD that leaves heater 1 a negative extraction flow: a warning, with --strict a failure.
  const auto warned = run_batch_command({"--report", SEVEN_HEATERS, "--set", "heater.1.ttd=200",
                                         "--optimize", "--strict", "--search-chart", chart});
  EXPECT_EQ(warned.status, 1);
  EXPECT_EQ(warned.out, "");
  EXPECT_NE(warned.err.find("error: HP heater 1: the extraction flow"), std::string::npos)
      << warned.err;
  EXPECT_FALSE(std::filesystem::exists(chart));
  const auto clean = run_batch_command({"--report", SEVEN_HEATERS, "--optimize", "--strict"});
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(clean.err, "");
}

}  // namespace
}  // namespace heatbal
