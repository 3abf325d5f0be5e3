// The batch run of the application layer without the command line: a table of requests (a
// report run, a JSON run after the optimizer, runs that fail, a comparison, a plant file's
// search with its drawings) and the outcome of each: its status, its output (the kept golden
// file where there is one), the files it would write, its balances and passes, its messages.
// The layer writes nothing: every file it names is still missing after the run.

#include "app/batch_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_directory.hpp"

namespace heatbal::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* NO_GOLDEN = nullptr;

struct OutcomeCase {
  const char* what;
  // Fills the request; `out` is a folder for the files the run names.
  std::function<void(BatchRequest&, const fs::path& out)> ask;
  int status;
  const char* golden;                           // the output is this kept file, or NO_GOLDEN
  std::vector<std::string> files;               // the options of the files to write, in order
  std::vector<document::PropertyModel> models;  // of the balances first calculated
  bool optimized;
  std::string message;  // a part of the messages (or of the usage error); empty: none at all
};

BatchRequest screen_file(const fs::path&) {
  BatchRequest request;
  request.report_file = "hb.scr";
  return request;
}

using document::PropertyModel;

std::vector<OutcomeCase> outcome_cases() {
  return {
      {"a report run",
       [](BatchRequest& r, const fs::path& out) { r = screen_file(out); },
       EXIT_BATCH_OK,
       "sample_report.txt",
       {},
       {PropertyModel::fits},
       false,
       ""},
      {"a JSON run after the optimizer",
       [](BatchRequest& r, const fs::path& out) {
         r = screen_file(out);
         r.optimize = true;
         r.json = true;
       },
       EXIT_BATCH_OK,
       "sample_optimize.json",
       {},
       {PropertyModel::fits},
       true,
       ""},
      {"an IF97 search with its drawings and the saved screen file",
       [](BatchRequest& r, const fs::path& out) {
         r = screen_file(out);
         r.steam = SteamModelChoice::if97;
         r.optimize = true;
         r.diagram = DiagramRequest{(out / "plant.svg").string(), diagram::Units::us, std::nullopt};
         r.charts.search_chart = (out / "search.svg").string();
         r.save_file = (out / "saved.scr").string();
       },
       EXIT_BATCH_OK,
       NO_GOLDEN,
       {"--diagram", "--search-chart", "--save"},
       {PropertyModel::if97},
       true,
       ""},
      {"a calculation that fails",
       [](BatchRequest& r, const fs::path& out) {
         r = screen_file(out);
         r.settings = {{9, "0"}};
         r.json = true;
         r.diagram = DiagramRequest{(out / "plant.svg").string(), diagram::Units::us, std::nullopt};
         r.save_file = (out / "saved.scr").string();
       },
       EXIT_RUN_TIME_ERROR,
       NO_GOLDEN,
       {},
       {},
       false,
       "heatbal: hb.scr: "},
      // A rule over the plant data: nothing is calculated.
      {"a plausibility warning under --strict",
       [](BatchRequest& r, const fs::path& out) {
         r = screen_file(out);
         r.settings = {{7, "1.5"}};
         r.strict = true;
         r.charts.ts_chart = (out / "ts.svg").string();
       },
       EXIT_RUN_TIME_ERROR,
       NO_GOLDEN,
       {},
       {},
       false,
       "heatbal: hb.scr: error: field 7"},
      {"a setting of a field the screen file does not have",
       [](BatchRequest& r, const fs::path& out) {
         r = screen_file(out);
         r.settings = {{MAX_FIELDS, "1"}};
       },
       EXIT_USAGE_ERROR,
       NO_GOLDEN,
       {},
       {},
       false,
       "is not a field of hb.scr"},
      {"both models side by side with a chart",
       [](BatchRequest& r, const fs::path& out) {
         r = screen_file(out);
         r.steam = SteamModelChoice::compare;
         r.charts.ts_chart = (out / "ts.svg").string();
       },
       EXIT_BATCH_OK,
       NO_GOLDEN,
       {"--ts-chart"},
       {PropertyModel::fits, PropertyModel::if97},
       false,
       ""},
      {"a plant file's search with its drawings",
       [](BatchRequest& r, const fs::path& out) {
         r.report_file = "examples/seven-heaters.toml";
         r.steam = SteamModelChoice::if97;
         r.optimize = true;
         r.diagram = DiagramRequest{(out / "plant.svg").string(), diagram::Units::si, std::nullopt};
         r.charts.search_chart = (out / "search.svg").string();
       },
       EXIT_BATCH_OK,
       NO_GOLDEN,
       {"--diagram", "--search-chart"},
       {PropertyModel::if97},
       true,
       ""},
  };
}

std::vector<std::string> options_of(const OutputFiles& files) {
  std::vector<std::string> options;
  for (const OutputFile& file : files.files) options.push_back(file.option);
  return options;
}

std::string all_messages(const RunOutcome& outcome) {
  std::string text = outcome.usage_error.value_or("");
  for (const std::string& message : outcome.messages) text += message + '\n';
  return text;
}

TEST(BatchRun, GivesEachRequestsOutcomeAndWritesNothing) {
  // From the repository root, as the golden files were made: the JSON names the file as given.
  const testing_support::ScopedWorkingDirectory in_root(HEATBAL_SOURCE_DIR);
  for (const OutcomeCase& c : outcome_cases()) {
    SCOPED_TRACE(c.what);
    const testing_support::TempDirectory out;
    BatchRequest request;
    c.ask(request, out.path());
    const RunOutcome outcome = run(request);

    EXPECT_EQ(outcome.status, c.status) << all_messages(outcome);
    if (c.golden != NO_GOLDEN) {
      EXPECT_EQ(outcome.output, testing_support::read_whole_file(
                                    std::string(HEATBAL_SOURCE_DIR "/tests/golden/") + c.golden));
    }
    if (c.status == EXIT_BATCH_OK) {
      EXPECT_FALSE(outcome.output.empty());
      EXPECT_FALSE(outcome.failure);
    } else {
      EXPECT_EQ(outcome.output, "");
      EXPECT_TRUE(outcome.failure || outcome.usage_error);
    }
    if (c.message.empty()) {
      EXPECT_EQ(all_messages(outcome), "");
    } else {
      EXPECT_NE(all_messages(outcome).find(c.message), std::string::npos) << all_messages(outcome);
    }

    // The files named, each with bytes of its type, none of them on disk.
    EXPECT_EQ(options_of(outcome.files), c.files);
    for (const OutputFile& file : outcome.files.files) {
      EXPECT_FALSE(fs::exists(file.file)) << file.file;
      if (file.option == "--save") {
        EXPECT_EQ(file.bytes, testing_support::read_whole_file("hb.scr")) << "no value changed";
      } else {
        EXPECT_NE(file.bytes.find("<svg"), std::string::npos) << file.option;
      }
    }
    EXPECT_TRUE(fs::is_empty(out.path()));

    std::vector<document::PropertyModel> models;
    for (const document::BalanceDocument& balance : outcome.balances) {
      models.push_back(balance.property_model);
    }
    EXPECT_EQ(models, c.models);
    ASSERT_EQ(outcome.final_balance.has_value(), c.optimized);
    if (!c.optimized) {
      EXPECT_TRUE(outcome.passes.empty());
      continue;
    }
    // Passes 1..n, the last one keeping the final balance, which is no worse than the first.
    ASSERT_FALSE(outcome.passes.empty());
    for (std::size_t k = 0; k < outcome.passes.size(); ++k) {
      EXPECT_EQ(outcome.passes[k].number, static_cast<int>(k) + 1);
    }
    const double final_rate = outcome.final_balance->balance.totals.gross_heat_rate;
    EXPECT_EQ(outcome.passes.back().kept.balance.totals.gross_heat_rate, final_rate);
    EXPECT_LE(final_rate, outcome.balances.front().balance.totals.gross_heat_rate);
  }
}

TEST(BatchRun, TheJsonOfASearchCountsThePassesTheOutcomeHolds) {
  const testing_support::ScopedWorkingDirectory in_root(HEATBAL_SOURCE_DIR);
  for (const SteamModelChoice steam : {SteamModelChoice::fits, SteamModelChoice::if97}) {
    SCOPED_TRACE(steam_model_name(steam));
    BatchRequest request;
    request.report_file = "hb.scr";
    request.steam = steam;
    request.optimize = true;
    request.json = true;
    const RunOutcome outcome = run(request);
    ASSERT_EQ(outcome.status, EXIT_BATCH_OK) << all_messages(outcome);
    const json document = json::parse(outcome.output);
    const json& optimizer = document["optimizer"];
    ASSERT_EQ(optimizer["passes"].get<std::size_t>(), outcome.passes.size());
    // A fits number is written as its float, which the text gives back when read as one.
    const auto read_back = [&](const json& number) {
      const double value = number.get<double>();
      return steam == SteamModelChoice::fits ? double(float(value)) : value;
    };
    for (std::size_t k = 0; k < outcome.passes.size(); ++k) {
      EXPECT_EQ(read_back(optimizer["pass_heat_rate"][k]), outcome.passes[k].heat_rate) << k;
    }
    EXPECT_EQ(read_back(optimizer["balance"]["gross_heat_rate"]),
              outcome.final_balance->classic->gross_heat_rate);
  }
}

}  // namespace
}  // namespace heatbal::app
