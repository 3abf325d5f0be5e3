// Studies of a plant file: each row is the single run `--report FILE.toml --set KEY=VALUE
// --json` of its case, bit for bit, on any number of threads; case files naming keys; failed
// cases with the single run's message; the command lines a plant study refuses.

#include <gtest/gtest.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/study_run.hpp"
#include "support/temp_directory.hpp"

namespace heatbal::study_test {
namespace {

const std::string SEVEN = std::string(HEATBAL_SOURCE_DIR) + "/examples/seven-heaters.toml";
const std::string IDEAL =
    std::string(HEATBAL_SOURCE_DIR) + "/examples/ideal-reheat-regenerative.toml";

// Each name is used twice, as a column of the study's CSV header and as a key of the "totals"
// object that --json prints, so a name added here has to exist in both.
const char* const TOTAL_COLUMNS[] = {
    "generator_output",   "gross_heat_rate",         "boiler_heat_input", "net_output",
    "thermal_efficiency", "turbine_cycle_heat_rate", "net_heat_rate"};

// Reads a whole cell as a double. from_chars ignores the locale, and the check of its end rejects
// trailing characters such as "12x". On an empty or bad cell the expectation fails, value stays 0
// and the test goes on.
double exact_number(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc{} && end == text.data() + text.size()) << text;
  return value;
}

// Finds a column by name, so the tests do not depend on the column order. A missing name records a
// failure and gives 0, an index still in range for a non-empty row, so the caller can go on
// without reading past its end.
std::size_t column(const std::vector<std::string>& header, const std::string& name) {
  for (std::size_t k = 0; k < header.size(); ++k)
    if (header[k] == name) return k;
  ADD_FAILURE() << "no column " << name;
  return 0;
}

// One study, written once and turned into both kinds of command: study_args makes the whole study
// from it, and the test below makes the single run of each row. A sweep is written
// KEY=FROM:TO:COUNT.
struct PlantStudy {
  std::string name;
  std::string file;
  std::vector<std::string> base;  // --set KEY=VALUE of every case
  std::vector<std::string> sweeps;
};

std::vector<std::string> study_args(const PlantStudy& study, const std::string& jobs) {
  std::vector<std::string> args{"--report", study.file, "--format", "csv", "--jobs", jobs};
  for (const std::string& setting : study.base) args.insert(args.end(), {"--set", setting});
  for (const std::string& sweep : study.sweeps) args.insert(args.end(), {"--sweep", sweep});
  return args;
}

// Runs each study on one thread and on four, then rebuilds a single run from each CSV row: the
// same --set values plus the row's own swept values.
TEST(PlantStudy, EveryRowIsTheSingleRunOfItsCaseOnAnyNumberOfThreads) {
  // The three studies give 5, 3 x 3 = 9 and 3 rows; the first sweeps -2, 0, 2, 4 and 6.
  const PlantStudy studies[] = {
      {"terminal difference", SEVEN, {}, {"heater.3.ttd=-2:6:5"}},
      {"grid over a --set",
       SEVEN,
       {"boiler.flow=2800000"},
       {"condenser.pressure_inhg=1.5:3.5:3", "boiler.temperature=950:1050:3"}},
      {"SI plant", IDEAL, {}, {"heater.2.pressure=3:7:3"}},
  };
  for (const PlantStudy& study : studies) {
    SCOPED_TRACE(study.name);
    const CommandRun one = run_heatbal(study_args(study, "1"));
    ASSERT_EQ(one.status, 0) << one.err;
    const CommandRun many = run_heatbal(study_args(study, "4"));
    EXPECT_EQ(many.out, one.out);

    const auto records = csv_records(one.out);
    // Without a data row the loop below would compare nothing and the test would pass.
    ASSERT_GE(records.size(), 2u);
    const std::vector<std::string>& header = records.front();
    for (std::size_t r = 1; r < records.size(); ++r) {
      const std::vector<std::string>& row = records[r];
      std::vector<std::string> single{"--report", study.file, "--json"};
      for (const std::string& setting : study.base) single.insert(single.end(), {"--set", setting});
      for (const std::string& sweep : study.sweeps) {
        const std::string key = sweep.substr(0, sweep.find('='));
        // The cell's text goes back in as the --set value, so the equality below also needs that
        // text to read back to exactly the number the study calculated with.
        single.insert(single.end(), {"--set", key + "=" + row[column(header, key)]});
      }
      const CommandRun run = run_heatbal(single);
      ASSERT_EQ(run.status, 0) << run.err;
      // The copy matters: operator[] returns a reference into the parsed temporary, which is gone
      // at the end of this statement.
      const nlohmann::json totals = nlohmann::json::parse(run.out)["totals"];
      for (const char* name : TOTAL_COLUMNS) {
        EXPECT_EQ(exact_number(row[column(header, name)]), totals[name].get<double>())
            << "case " << row[0] << " " << name;
      }
      EXPECT_EQ(row[column(header, "error")], "");
    }
  }
}

TEST(PlantStudy, SweepValuesRunEvenlyToTheLastExactly) {
  const CommandRun run =
      run_heatbal({"--report", SEVEN, "--format", "csv", "--sweep", "heater.1.dca=0:1:4"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto records = csv_records(run.out);
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0][0], "case");
  EXPECT_EQ(records[0][1], "heater.1.dca");
  // The step is (1 - 0) / (4 - 1). Comparing text rather than numbers pins the digits as well: 16
  // of them for a third, where single precision would give about 8.
  const char* const expected[] = {"0", "0.3333333333333333", "0.6666666666666666", "1"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(records[i + 1][1], expected[i]);
}

// A case the cycle cannot calculate is its row's error, as the single run prints it.
TEST(PlantStudy, AFailedCaseCarriesTheSingleRunsMessage) {
  // COUNT 2 gives just the two ends, so row 1 is the failing 500 and row 2 the calculated 1000.
  const CommandRun run = run_heatbal(
      {"--report", SEVEN, "--format", "csv", "--sweep", "boiler.temperature=500:1000:2"});
  EXPECT_EQ(run.status, 1);
  const auto records = csv_records(run.out);
  ASSERT_EQ(records.size(), 3u);
  const std::string error = records[1][column(records[0], "error")];
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(records[1][column(records[0], "generator_output")], "");
  const CommandRun single =
      run_heatbal({"--report", SEVEN, "--set", "boiler.temperature=500", "--json"});
  EXPECT_EQ(single.status, 1);
  EXPECT_EQ("heatbal: " + error, single.err.substr(0, single.err.find('\n')));
  EXPECT_EQ(records[2][column(records[0], "error")], "");
}

// The three rows cover a cell left empty, a row with both cells empty and a cell that is no
// number; the last makes the exit status 1.
TEST(PlantStudy, ACaseFileNamesKeysAndAnEmptyCellKeepsTheFilesValue) {
  const std::string cases =
      "case,boiler.temperature,heater.3.ttd\n"
      "hot,1050,\n"
      "file,,\n"
      "bad,1000,warm\n";
  const CommandRun run = run_study_with_input(
      {"--report", SEVEN, "--format", "csv", "--jobs", "2", "--cases", "-"}, cases);
  EXPECT_EQ(run.status, 1);
  const auto records = csv_records(run.out);
  ASSERT_EQ(records.size(), 4u);
  const auto& header = records[0];
  EXPECT_EQ(records[1][0], "hot");
  EXPECT_EQ(records[1][column(header, "boiler.temperature")], "1050");
  // The output cell stays empty too here, whereas a study of a screen file writes the file's own
  // value into it.
  EXPECT_EQ(records[1][column(header, "heater.3.ttd")], "");
  EXPECT_EQ(records[3][column(header, "error")], "heater.3.ttd: 'warm' is not a number");

  // Row "file" sets nothing, so it has to equal the run without any --set.
  const nlohmann::json file_run =
      nlohmann::json::parse(run_heatbal({"--report", SEVEN, "--json"}).out)["totals"];
  EXPECT_EQ(exact_number(records[2][column(header, "gross_heat_rate")]),
            file_run["gross_heat_rate"].get<double>());
}

TEST(PlantStudy, JsonLinesCarryThePlantBalance) {
  const CommandRun run =
      run_heatbal({"--report", SEVEN, "--format", "jsonl", "--sweep", "heater.3.ttd=1:2:2"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  const nlohmann::json row = nlohmann::json::parse(line);
  EXPECT_EQ(row["heater.3.ttd"], 1);
  EXPECT_EQ(row["balance"]["totals"]["gross_heat_rate"], row["gross_heat_rate"]);
  // The title stands outside "totals", which shows that "balance" holds more than the totals.
  EXPECT_EQ(row["balance"]["title"],
            nlohmann::json::parse(run_heatbal({"--report", SEVEN, "--json"}).out)["title"]);
}

// The sweep chart names the key with its unit on the axis, in the plant's own units.
TEST(PlantStudy, TheSweepChartNamesTheKeyAndItsUnit) {
  // The two plants differ in units, inHg and Btu/kWh against bar and kJ/kWh, so a unit fixed in
  // the chart code would fail one of them.
  const struct {
    std::string file;
    std::string sweep;
    std::string axis;
    std::string heat_rate;
  } charts[] = {
      {SEVEN, "condenser.pressure_inhg=1:4:4", "condenser.pressure_inhg, inHg", "Btu/kWh"},
      {IDEAL, "heater.2.pressure=3:7:3", "heater.2.pressure, bar", "kJ/kWh"},
  };
  for (const auto& expected : charts) {
    SCOPED_TRACE(expected.sweep);
    const testing_support::TempDirectory folder;
    const std::string out = (folder.path() / "sweep.svg").string();
    const CommandRun run = run_heatbal({"--report", expected.file, "--format", "csv", "--sweep",
                                        expected.sweep, "--sweep-chart", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = folder.read_file("sweep.svg");
    EXPECT_NE(svg.find(expected.axis), std::string::npos);
    EXPECT_NE(svg.find("Gross heat rate, " + expected.heat_rate), std::string::npos);
  }
}

// args is the command line after the program name; message is a part of the expected standard
// error. name is more than a label: the loop below picks the case file by it.
struct Refused {
  std::string name;
  std::vector<std::string> args;
  std::string message;
};

TEST(PlantStudy, RefusesKeysThatAreNotTheNumbersOfThePlant) {
  const Refused cases[] = {
      {"unknown key", {"--report", SEVEN, "--sweep", "heater.3.ttdx=0:6:4"}, "unknown key"},
      {"string key", {"--report", SEVEN, "--sweep", "heater.3.type=0:6:4"}, "takes no number"},
      {"title", {"--report", SEVEN, "--sweep", "title=0:6:4"}, "takes no number"},
      {"whole number key",
       {"--report", SEVEN, "--sweep", "boiler.flash_to_heater=1:3:3"},
       "takes no number"},
      {"boolean key",
       {"--report", SEVEN, "--sweep", "heater.3.in_service=0:1:2"},
       "takes no number"},
      {"no such heater", {"--report", SEVEN, "--sweep", "heater.9.ttd=0:1:2"}, "1 to 7"},
      {"field number on a plant file",
       {"--report", SEVEN, "--sweep", "3=900:1000:3"},
       "names a key"},
      {"key on a screen file",
       {"--report", SAMPLE_PLANT, "--sweep", "boiler.temperature=900:1000:3"},
       "is a screen file"},
      {"key swept twice",
       {"--report", SEVEN, "--sweep", "heater.3.ttd=0:1:2", "--sweep", "heater.3.ttd=0:1:2"},
       "swept twice"},
      {"FROM not a number", {"--report", SEVEN, "--sweep", "heater.3.ttd=warm:1:2"}, "FROM 'warm'"},
      {"case file column no key", {"--report", SEVEN, "--cases", "-"}, "neither 'case' nor"},
      {"case file unknown key", {"--report", SEVEN, "--cases", "-"}, "unknown key"},
  };
  for (const Refused& refused : cases) {
    SCOPED_TRACE(refused.name);
    // The misspelt "boiler.temperture" is the unknown key the last case needs and must stay
    // misspelt. Rows without --cases are handed this input too, but their own arguments decide the
    // refusal.
    const std::string input = refused.name == "case file column no key"
                                  ? "case,3\n1,2\n"
                                  : "case,boiler.temperture\n1,2\n";
    const CommandRun run = run_study_with_input(refused.args, input);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(refused.message), std::string::npos) << run.err;
    // A refused command line writes nothing, not even the header.
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace heatbal::study_test
