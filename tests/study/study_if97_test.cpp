// Studies with IF97 properties: every row is the single --steam if97 run of its case, its
// numbers the doubles of that run, its JSON line's balance the one --json prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study_run.hpp"

namespace heatbal {
namespace {

using nlohmann::json;
using study_test::csv_rows;
using study_test::run_heatbal;
using study_test::SAMPLE_PLANT;

// A cell's text read as the double it stands for; the test fails on a text that is not one.
double double_of(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc{} && end == text.data() + text.size()) << "'" << text << "'";
  return value;
}

struct If97Study {
  const char* name;
  std::vector<std::string> args;  // the study's own options
  std::vector<std::string> fields;
  bool optimize = false;
};

void PrintTo(const If97Study& c, std::ostream* os) {
  *os << c.name;
}

class If97StudyRows : public testing::TestWithParam<If97Study> {
 protected:
  // The --json --steam if97 document of the sample plant with the row's field values.
  static json single_run(const std::map<std::string, std::string>& row, const If97Study& c,
                         study_test::CommandRun& run) {
    std::vector<std::string> args{"--report", SAMPLE_PLANT, "--steam", "if97", "--json"};
    for (const std::string& field : c.fields) {
      args.push_back("--set");
      args.push_back(field + "=" + row.at("field_" + field));
    }
    if (c.optimize) args.push_back("--optimize");
    run = run_heatbal(args);
    return run.status == 0 ? json::parse(run.out) : json();
  }
};

TEST_P(If97StudyRows, EveryRowIsItsCaseRunAloneWithIf97) {
  const If97Study& c = GetParam();
  std::vector<std::string> args{"--report", SAMPLE_PLANT, "--steam", "if97"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::vector<std::string> csv_args = args;
  csv_args.insert(csv_args.end(), {"--format", "csv"});
  std::vector<std::string> jsonl_args = args;
  jsonl_args.insert(jsonl_args.end(), {"--format", "jsonl"});
  const study_test::CommandRun csv = run_heatbal(csv_args);
  const study_test::CommandRun jsonl = run_heatbal(jsonl_args);
  EXPECT_EQ(csv.status, jsonl.status);
  const auto rows = csv_rows(csv.out);
  std::vector<json> lines;
  std::istringstream jsonl_text(jsonl.out);
  for (std::string line; std::getline(jsonl_text, line);) lines.push_back(json::parse(line));
  ASSERT_EQ(rows.size(), lines.size());
  ASSERT_FALSE(rows.empty());

  bool any_failed = false;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    const std::string where = std::string(c.name) + " case " + row.at("case");
    EXPECT_EQ(lines[r]["steam_model"], "IAPWS-IF97") << where;
    const bool unread = std::any_of(c.fields.begin(), c.fields.end(), [&](const std::string& f) {
      return row.at("field_" + f).empty();
    });
    if (unread) {
      // A row of the case file that is not a case: its problem, no balance.
      any_failed = true;
      EXPECT_NE(row.at("error").find("is not a number"), std::string::npos) << where;
      EXPECT_TRUE(lines[r]["balance"].is_null()) << where;
      continue;
    }
    study_test::CommandRun run;
    const json single = single_run(row, c, run);
    if (run.status != 0) {
      any_failed = true;
      EXPECT_NE(row.at("error"), "") << where;
      EXPECT_NE(run.err.find(row.at("error")), std::string::npos) << where << run.err;
      EXPECT_EQ(row.at("gross_heat_rate"), "") << where;
      EXPECT_TRUE(lines[r]["balance"].is_null()) << where;
      continue;
    }
    ASSERT_EQ(single["steam_model"], "IAPWS-IF97") << where;
    const json& balance = c.optimize ? single["optimizer"]["balance"] : single["balance"];
    EXPECT_EQ(row.at("error"), "") << where;
    for (const char* key : {"generator_output", "gross_heat_rate", "boiler_heat_input"}) {
      // Bit for bit the double of the single run, in the CSV and the JSON line alike.
      EXPECT_EQ(double_of(row.at(key)), balance[key].get<double>()) << where << " " << key;
      EXPECT_EQ(lines[r][key].get<double>(), balance[key].get<double>()) << where << " " << key;
    }
    EXPECT_EQ(double_of(row.at("exhaust_quality")), balance["state_quality"][25].get<double>())
        << where;
    EXPECT_EQ(lines[r]["balance"], balance) << where;
    if (c.optimize) {
      EXPECT_EQ(row.at("passes"), std::to_string(single["optimizer"]["passes"].get<int>()))
          << where;
      EXPECT_EQ(row.at("settled"), single["optimizer"]["settled"].get<bool>() ? "true" : "false")
          << where;
      for (int heater = 1; heater <= 4; ++heater) {
        const std::string cell = row.at("heater_" + std::to_string(heater) + "_pressure");
        EXPECT_EQ(double_of(cell), balance["state_pressure"][heater].get<double>()) << where;
      }
    }
  }
  EXPECT_EQ(csv.status, any_failed ? 1 : 0) << csv.err;
}

INSTANTIATE_TEST_SUITE_P(
    Studies, If97StudyRows,
    testing::Values(
        If97Study{"OneSweep", {"--sweep", "11=300:460:3"}, {"11"}},
        If97Study{"Grid", {"--sweep", "13=100:170:2", "--sweep", "9=1:3:3"}, {"13", "9"}},
        // Heater 2 at 5 psia leaves the IF97 expansion no solution: that row fails alone.
        If97Study{"WithAFailingCase", {"--sweep", "13=5:170:3"}, {"13"}},
        // Results beyond single precision fail their rows, as the single runs fail.
        If97Study{"ResultsBeyondSinglePrecision", {"--sweep", "8=1e-45:0.985:2"}, {"8"}},
        If97Study{"FlowsBeyondSinglePrecision", {"--sweep", "4=0.01:3.4e38:2"}, {"4"}},
        If97Study{"WithTheOptimizer", {"--sweep", "11=300:460:2", "--optimize"}, {"11"}, true},
        If97Study{"ACaseFile",
                  {"--cases", std::string(HEATBAL_SOURCE_DIR) + "/tests/study/if97_cases.csv"},
                  {"1", "2"}}),
    [](const testing::TestParamInfo<If97Study>& param_info) { return param_info.param.name; });

TEST(If97Study, ManyThreadsWriteTheSameBytesAsOne) {
  const std::vector<std::string> study{"--report", SAMPLE_PLANT,  "--steam",  "if97",
                                       "--sweep",  "13=5:170:12", "--format", "jsonl"};
  std::vector<std::string> one = study;
  one.insert(one.end(), {"--jobs", "1"});
  std::vector<std::string> four = study;
  four.insert(four.end(), {"--jobs", "4"});
  const study_test::CommandRun single = run_heatbal(one);
  const study_test::CommandRun parallel = run_heatbal(four);
  EXPECT_EQ(parallel.out, single.out);
  EXPECT_EQ(parallel.status, single.status);
}

}  // namespace
}  // namespace heatbal

namespace heatbal {
namespace {

TEST(If97Study, CasesWithResultsBeyondSinglePrecisionCountAsFailed) {
  const study_test::CommandRun run =
      study_test::run_heatbal({"--report", study_test::SAMPLE_PLANT, "--steam", "if97", "--sweep",
                               "8=1e-45:0.985:2", "--format", "csv"});
  EXPECT_EQ(run.status, 1) << run.err;
  const auto rows = study_test::csv_rows(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].at("error").find("the gross heat rate is 6.57022e+48 Btu/kWh"),
            std::string::npos)
      << rows[0].at("error");
  EXPECT_EQ(rows[0].at("gross_heat_rate"), "");
  EXPECT_EQ(rows[1].at("error"), "");
}

}  // namespace
}  // namespace heatbal
