// Studies through the command line, in the test process: each row is the run of its case with
// --set, the output is the same on any number of threads, and the exit statuses.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "study/study_columns.hpp"
#include "study_run.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using nlohmann::json;
using study_test::bits;
using study_test::csv_rows;
using study_test::float_of;
using study_test::run_heatbal;
using study_test::run_study_with_input;
using study_test::SAMPLE_PLANT;

// A JSON number read back as a double and rounded to single precision.
float json_float(const json& number) {
  return static_cast<float>(number.get<double>());
}

// The --json document of the sample plant with these --set values (and --optimize).
json single_run(const std::vector<std::pair<std::string, std::string>>& settings, bool optimize) {
  // Builds the command line from field and text pairs, passing each text on as it is, so a study's
  // cell is tried with the digits the study wrote.
  std::vector<std::string> args{"--report", SAMPLE_PLANT, "--json"};
  for (const auto& [field, text] : settings) {
    args.push_back("--set");
    args.push_back(field + "=" + text);
  }
  if (optimize) args.push_back("--optimize");
  const study_test::CommandRun run = run_heatbal(args);
  // A failed run gives an object with the one key "error" holding standard error. Callers tell the
  // outcomes apart by that key; standard output is not parsed then.
  if (run.status != 0) return json{{"error", run.err}};
  return json::parse(run.out);
}

// Checks a study row against the single run of its case.
void expect_row_is_single_run(const std::map<std::string, std::string>& row,
                              const std::vector<std::string>& fields, bool optimize) {
  // Replays the row as a single run, taking the settings from the row's own field cells. Those
  // cells must therefore be filled: a malformed row, whose cells are empty, cannot be checked
  // here. A column missing from the row makes at() throw, which fails the test.
  std::vector<std::pair<std::string, std::string>> settings;
  for (const std::string& field : fields) settings.emplace_back(field, row.at("field_" + field));
  const json single = single_run(settings, optimize);
  const std::string where = "case " + row.at("case");
  if (single.contains("error")) {
    EXPECT_NE(row.at("error"), "") << where;
    // The error batch mode prints for the single run, its blanks of padding as one.
    std::string printed;
    // Drops a blank that follows a blank already kept: "module FORM     at address" becomes
    // "module FORM at address". The row's own text is not changed, so it has to hold single blanks
    // already.
    for (const char ch : single["error"].get<std::string>()) {
      if (ch != ' ' || printed.empty() || printed.back() != ' ') printed += ch;
    }
    // The ": " before and the line break after tie the error to the end of its line, so an error
    // cut off at its end does not match.
    EXPECT_NE(printed.find(": " + row.at("error") + "\n"), std::string::npos) << where;
    EXPECT_EQ(row.at("gross_heat_rate"), "") << where;
    return;
  }
  // With --optimize the row holds the balance the optimizer ended on, which --json puts under
  // "optimizer"; the top-level "balance" is used for a plain run.
  const json& balance = optimize ? single["optimizer"]["balance"] : single["balance"];
  EXPECT_EQ(row.at("error"), "") << where;
  EXPECT_EQ(bits(float_of(row.at("generator_output"))),
            bits(json_float(balance["generator_output"])))
      << where;
  EXPECT_EQ(bits(float_of(row.at("gross_heat_rate"))), bits(json_float(balance["gross_heat_rate"])))
      << where;
  EXPECT_EQ(bits(float_of(row.at("boiler_heat_input"))),
            bits(json_float(balance["boiler_heat_input"])))
      << where;
  // Element 25 of state_quality is the state that the exhaust_quality column reports.
  EXPECT_EQ(bits(float_of(row.at("exhaust_quality"))),
            bits(json_float(balance["state_quality"][25])))
      << where;
  // The columns below exist only in a study with --optimize; without this return at() would throw.
  if (!optimize) return;
  EXPECT_EQ(row.at("passes"), std::to_string(single["optimizer"]["passes"].get<int>())) << where;
  EXPECT_EQ(row.at("settled"), single["optimizer"]["settled"].get<bool>() ? "true" : "false")
      << where;
  for (int heater = 1; heater <= 4; ++heater) {
    EXPECT_EQ(bits(float_of(row.at("heater_" + std::to_string(heater) + "_pressure"))),
              bits(json_float(balance["state_pressure"][heater])))
        << where << " heater " << heater;
  }
}

// One sweep and what its rows must hold. Each inner list of values has one text per entry of
// fields, and the number of inner lists is the expected number of rows. optimize comes last with a
// default, so the entries without the optimizer leave it out.
struct SweepCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> fields;               // swept, in column order
  std::vector<std::vector<std::string>> values;  // the field values of each row, as written
  bool optimize = false;
};

// GoogleTest finds PrintTo by the argument's namespace and shows the case's name in messages
// instead of a dump of its bytes.
void PrintTo(const SweepCase& c, std::ostream* os) {
  *os << c.name;
}

class SweepEqualsSetRuns : public testing::TestWithParam<SweepCase> {};

// Checks a sweep in three steps: the number and order of rows, the field texts as written, then
// each row's results against a single run.
TEST_P(SweepEqualsSetRuns, EachRowIsItsCaseRunWithSet) {
  const SweepCase& c = GetParam();
  std::vector<std::string> args{"--report", SAMPLE_PLANT, "--format", "csv"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const study_test::CommandRun study = run_heatbal(args);
  EXPECT_EQ(study.err, "");
  const auto rows = csv_rows(study.out);
  // The loop indexes c.values by row, so a surplus row would read past its end.
  ASSERT_EQ(rows.size(), c.values.size());
  bool any_failed = false;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].at("case"), std::to_string(r + 1));
    for (std::size_t k = 0; k < c.fields.size(); ++k) {
      EXPECT_EQ(rows[r].at("field_" + c.fields[k]), c.values[r][k]) << "row " << r + 1;
    }
    expect_row_is_single_run(rows[r], c.fields, c.optimize);
    any_failed = any_failed || !rows[r].at("error").empty();
  }
  // The expected status follows from the rows: one filled error cell is enough for 1.
  EXPECT_EQ(study.status, any_failed ? 1 : 0);
}

// Values are FROM + i * (TO - FROM) / (COUNT - 1): 300:460:5 steps by 40, 20:5:4 by -5, and
// 20:170:3 gives 20, 95 and 170. With two sweeps the second runs fastest, so 2 and 4 values make 8
// rows. The names become parts of the test names, which GoogleTest restricts to letters, digits
// and underscores and wants unique.
INSTANTIATE_TEST_SUITE_P(
    Studies, SweepEqualsSetRuns,
    testing::Values(
        SweepCase{"OneField",
                  {"--sweep", "11=300:460:5"},
                  {"11"},
                  {{"300"}, {"340"}, {"380"}, {"420"}, {"460"}}},
        // 1 + i * 2 / 3 in double, rounded once: 1.6666666 and 2.3333333.
        SweepCase{"TwoFieldsFirstSlowest",
                  {"--sweep", "13=100:170:2", "--sweep", "9=1:3:4"},
                  {"13", "9"},
                  {{"100", "1"},
                   {"100", "1.6666666"},
                   {"100", "2.3333333"},
                   {"100", "3"},
                   {"170", "1"},
                   {"170", "1.6666666"},
                   {"170", "2.3333333"},
                   {"170", "3"}}},
        SweepCase{
            "ReversedRange", {"--sweep", "17=20:5:4"}, {"17"}, {{"20"}, {"15"}, {"10"}, {"5"}}},
        // Heater 2 at 20 psia stops in STEAM: the row has the error, the study goes on.
        SweepCase{
            "WithAFailingCase", {"--sweep", "13=20:170:3"}, {"13"}, {{"20"}, {"95"}, {"170"}}},
        SweepCase{"WithTheOptimizer",
                  {"--sweep", "11=300:460:3", "--optimize"},
                  {"11"},
                  {{"300"}, {"380"}, {"460"}},
                  true}),
    [](const testing::TestParamInfo<SweepCase>& param_info) { return param_info.param.name; });

TEST(StudyJobs, ManyThreadsWriteTheSameBytesAsOne) {
  // Heater 2 below about 30 psia fails; the grid mixes failing and calculated cases.
  for (const char* format : {"csv", "jsonl", "text"}) {
    // Field 13 runs from 5 to 200 in steps of 5 and field 11 from 250 to 600 in steps of 25, which
    // makes 40 x 15 = 600 cases.
    std::vector<std::string> args{"--report", SAMPLE_PLANT,    "--sweep",  "13=5:200:40",
                                  "--sweep",  "11=250:600:15", "--format", format};
    args.insert(args.end(), {"--jobs", "1"});
    const study_test::CommandRun one = run_heatbal(args);
    // Only the last argument is replaced, so the thread count has to stay last; an option added
    // after it would be overwritten in its place.
    args.back() = "4";
    const study_test::CommandRun four = run_heatbal(args);
    EXPECT_EQ(one.status, 1) << format;
    EXPECT_EQ(four.status, 1) << format;
    EXPECT_EQ(four.out, one.out) << format;
    // Makes sure the grid holds failing cases, so the comparison covers their rows too.
    EXPECT_NE(one.out.find("Illegal function call"), std::string::npos) << format;
  }
  // The optimizer's cases too.
  const std::vector<std::string> optimized{"--report",   SAMPLE_PLANT, "--sweep", "13=10:170:6",
                                           "--optimize", "--format",   "csv",     "--jobs"};
  std::vector<std::string> one_job = optimized;
  one_job.push_back("1");
  std::vector<std::string> three_jobs = optimized;
  three_jobs.push_back("3");
  EXPECT_EQ(run_heatbal(three_jobs).out, run_heatbal(one_job).out);
}

// A case file with names, empty cells, malformed rows among good ones and a failing case.
constexpr const char* CASE_FILE =
    "case,11,13\r\n"
    "low,300,\r\n"
    ",460,150\r\n"
    "bad,abc,100\r\n"
    "short,1\r\n"
    "fails,380,20\r\n"
    "\"a, \"\"b\"\"\",420,170\r\n";

// Shared by the file and the standard input test, so both sources must give the same six rows.
// ASSERT_EQ leaves only this function; the calling test goes on.
void expect_case_file_rows(const study_test::CommandRun& run) {
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "");
  const auto rows = csv_rows(run.out);
  ASSERT_EQ(rows.size(), 6u);
  // The second row has no name and gets its row number, 2. The last name is quoted in the file,
  // with doubled quotes that read as single ones.
  const char* names[] = {"low", "2", "bad", "short", "fails", "a, \"b\""};
  for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r].at("case"), names[r]);

  // An empty cell keeps the file's value (heater 2 at 170 psia).
  EXPECT_EQ(rows[0].at("field_11"), "300");
  EXPECT_EQ(rows[0].at("field_13"), "170");
  // Row 0 is replayed with 13=170 written out, which has to give the same result as the file's own
  // value.
  expect_row_is_single_run(rows[0], {"11", "13"}, false);
  expect_row_is_single_run(rows[1], {"11", "13"}, false);
  expect_row_is_single_run(rows[5], {"11", "13"}, false);

  // Malformed rows: the problem, no values, no results; the rows after them are calculated.
  EXPECT_EQ(rows[2].at("error"), "field 11: 'abc' is not a number");
  EXPECT_EQ(rows[3].at("error"), "the row has 2 cells, the header 3");
  // The row "short" has a readable 1 for field 11, yet its cell is empty: a malformed row shows no
  // values at all.
  for (const std::size_t r : {2u, 3u}) {
    EXPECT_EQ(rows[r].at("field_11"), "");
    EXPECT_EQ(rows[r].at("generator_output"), "");
  }
  // A case that fails in the calculation has its values and the report's first line.
  EXPECT_EQ(rows[4].at("field_13"), "20");
  // The whole message is compared. Heater 2 at 20 psia puts the reheater outlet at 19.35 psia,
  // below the 59.125004 psia of extraction 3, so there is no expansion to calculate.
  EXPECT_EQ(
      rows[4].at("error"),
      "Illegal function call in module STEAM at address 0004:0801: the expansion to extraction 3 "
      "(state 23) at 59.125004 psia from the reheater outlet at 19.35 psia, 1000 F: the exit "
      "pressure is not below the reheater's; heater 2's pressure (field 13) sets the reheat "
      "pressure");
  EXPECT_EQ(rows[4].at("gross_heat_rate"), "");
}

TEST(StudyCases, NamesEmptyCellsMalformedRowsAndFailingCases) {
  const testing_support::TempDirectory scratch;
  const std::string cases = scratch.write_file("cases.csv", CASE_FILE).string();
  expect_case_file_rows(run_heatbal({"--report", SAMPLE_PLANT, "--cases", cases, "--jobs", "3"}));
}

TEST(StudyCases, StandardInputIsTheSameAsTheFile) {
  const study_test::CommandRun from_input =
      run_study_with_input({"--report", SAMPLE_PLANT, "--cases", "-"}, CASE_FILE);
  expect_case_file_rows(from_input);
  const testing_support::TempDirectory scratch;
  const std::string cases = scratch.write_file("cases.csv", CASE_FILE).string();
  // Beyond the cells checked above, the two outputs must agree byte for byte.
  EXPECT_EQ(run_heatbal({"--report", SAMPLE_PLANT, "--cases", cases}).out, from_input.out);
}

// A value comes from the case file first, then from --set, then from the plant file. Row 1 has 300
// and, its second cell being empty, 95; row 2 has 420 and 150, and 999 is used by neither.
TEST(StudyCases, SetValuesAreTheBaseOfEveryCase) {
  // --set 13=95 gives the value of field 13's empty cells; field 11's cells win over its --set.
  const study_test::CommandRun run = run_study_with_input(
      {"--report", SAMPLE_PLANT, "--cases", "-", "--set", "13=95", "--set", "11=999"},
      "11,13\n300,\n420,150\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = csv_rows(run.out);
  ASSERT_EQ(rows.size(), 2u);
  // The header has no "case" column, so the rows are numbered from 1.
  EXPECT_EQ(rows[0].at("case"), "1");
  EXPECT_EQ(rows[0].at("field_13"), "95");
  EXPECT_EQ(rows[1].at("field_11"), "420");
  expect_row_is_single_run(rows[0], {"11", "13"}, false);
}

// The header names a case column and no field, which is still a study: its row runs the plant file
// unchanged and is compared with a single run without --set.
TEST(StudyCases, AHeaderWithoutFieldColumnsRunsTheFileAsItIs) {
  const study_test::CommandRun run =
      run_study_with_input({"--report", SAMPLE_PLANT, "--cases", "-"}, "case\nas is\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = csv_rows(run.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("case"), "as is");
  EXPECT_EQ(bits(float_of(rows[0].at("gross_heat_rate"))),
            bits(json_float(single_run({}, false)["balance"]["gross_heat_rate"])));
}

TEST(StudyFormats, JsonLinesCarryTheColumnsAndTheWholeBalance) {
  const study_test::CommandRun run = run_heatbal(
      {"--report", SAMPLE_PLANT, "--sweep", "13=20:170:2", "--optimize", "--format", "jsonl"});
  EXPECT_EQ(run.status, 1);
  std::istringstream lines(run.out);
  std::vector<json> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(json::parse(line));
  ASSERT_EQ(rows.size(), 2u);

  // The keys are compared as a set, by their number and by name, since the JSON reader does not
  // keep their order. The order is checked on the CSV header in the next test.
  const std::vector<std::string> keys{"case",
                                      "field_13",
                                      "generator_output",
                                      "gross_heat_rate",
                                      "boiler_heat_input",
                                      "exhaust_quality",
                                      "passes",
                                      "settled",
                                      "heater_1_pressure",
                                      "heater_2_pressure",
                                      "heater_3_pressure",
                                      "heater_4_pressure",
                                      "error",
                                      "balance"};
  for (const json& row : rows) {
    EXPECT_EQ(row.size(), keys.size());
    for (const std::string& key : keys) EXPECT_TRUE(row.contains(key)) << key;
  }
  // The failed case: its error, null results and balance.
  EXPECT_EQ(rows[0]["case"], "1");
  EXPECT_EQ(rows[0]["field_13"], 20);
  EXPECT_TRUE(rows[0]["gross_heat_rate"].is_null());
  EXPECT_TRUE(rows[0]["passes"].is_null());
  EXPECT_TRUE(rows[0]["balance"].is_null());
  EXPECT_EQ(
      rows[0]["error"],
      "Illegal function call in module STEAM at address 0004:0801: the expansion to extraction 3 "
      "(state 23) at 59.125004 psia from the reheater outlet at 19.35 psia, 1000 F: the exit "
      "pressure is not below the reheater's; heater 2's pressure (field 13) sets the reheat "
      "pressure");

  // The calculated case: the optimizer's outcome and its final balance as --json prints it.
  const json single = single_run({{"13", "170"}}, true);
  EXPECT_TRUE(rows[1]["error"].is_null());
  EXPECT_EQ(rows[1]["balance"], single["optimizer"]["balance"]);
  EXPECT_EQ(rows[1]["passes"], single["optimizer"]["passes"]);
  EXPECT_EQ(rows[1]["settled"], single["optimizer"]["settled"]);
  EXPECT_EQ(bits(json_float(rows[1]["gross_heat_rate"])),
            bits(json_float(single["optimizer"]["balance"]["gross_heat_rate"])));
  EXPECT_EQ(bits(json_float(rows[1]["heater_1_pressure"])),
            bits(json_float(single["optimizer"]["balance"]["state_pressure"][1])));
}

TEST(StudyFormats, CsvHasTheColumnsInOrder) {
  const study_test::CommandRun run = run_heatbal(
      {"--report", SAMPLE_PLANT, "--sweep", "11=300:460:2", "--sweep", "9=1:2:2", "--optimize"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto records = study_test::csv_records(run.out);
  ASSERT_EQ(records.size(), 5u);
  // Fields stand in the order of the --sweep options, 11 before 9, not in numeric order. The six
  // optimizer columns come before the error, which closes the row.
  EXPECT_EQ(records[0],
            (std::vector<std::string>{"case", "field_11", "field_9", "generator_output",
                                      "gross_heat_rate", "boiler_heat_input", "exhaust_quality",
                                      "passes", "settled", "heater_1_pressure", "heater_2_pressure",
                                      "heater_3_pressure", "heater_4_pressure", "error"}));
}

TEST(StudyFormats, TextIsATableWithTheSameValues) {
  const std::vector<std::string> base{"--report", SAMPLE_PLANT, "--sweep", "13=20:170:3",
                                      "--format"};
  std::vector<std::string> text_args = base;
  text_args.push_back("text");
  std::vector<std::string> csv_args = base;
  csv_args.push_back("csv");
  const study_test::CommandRun text = run_heatbal(text_args);
  const auto csv = study_test::csv_records(run_heatbal(csv_args).out);
  EXPECT_EQ(text.status, 1);

  std::istringstream lines(text.out);
  std::vector<std::string> table;
  for (std::string line; std::getline(lines, line);) table.push_back(line);
  // The header, the units row, a line per CSV row.
  ASSERT_EQ(table.size(), csv.size() + 1);
  const std::string& header = table[0];
  // Gives the offset just past a column's name in the header. find takes the first match, so a
  // column's name must not occur inside the name of an earlier column.
  const auto name_end = [&](std::size_t c) { return header.find(csv[0][c]) + csv[0][c].size(); };
  // Each unit stands right-aligned under its column name.
  const std::pair<const char*, const char*> units[] = {{"field_13", "psia"},
                                                       {"generator_output", "kW"},
                                                       {"gross_heat_rate", "Btu/kWh"},
                                                       {"boiler_heat_input", "Btu/h"}};
  for (const auto& [name, unit] : units) {
    const std::size_t end = header.find(name) + std::string(name).size();
    EXPECT_EQ(table[1].substr(end - std::string(unit).size(), std::string(unit).size()), unit)
        << table[1];
  }
  // Every value stands right-aligned under its column name: it ends where the name ends.
  for (std::size_t r = 1; r < csv.size(); ++r) {
    const std::string& line = table[r + 1];
    // Leaves out the first column and the last, the case name and the error, which are checked at
    // the line's two ends below.
    for (std::size_t c = 1; c + 1 < csv[0].size(); ++c) {
      // An empty cell has no text to look for.
      if (csv[r][c].empty()) continue;
      EXPECT_EQ(line.substr(name_end(c) - csv[r][c].size(), csv[r][c].size()), csv[r][c])
          << "row " << r << " column " << csv[0][c];
    }
    EXPECT_TRUE(line.starts_with(csv[r][0] + " "));
    // A calculated row ends with its last result, the cell before the empty error; a failed row
    // ends with the error. Either way the line has no trailing blanks.
    EXPECT_TRUE(line.ends_with(csv[r].back().empty() ? csv[r][csv[r].size() - 2] : csv[r].back()));
  }
}

// err_part is searched for as a substring, so an empty one matches whatever is printed. Status 0
// means that every case was calculated, 1 that a case failed and 2 that the command line was
// refused.
struct StatusCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* err_part;  // a text standard error holds
};

void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << c.name;
}

class StudyExitStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(StudyExitStatus, TellsEveryCaseCalculatedAFailedCaseOrAUsageError) {
  const StatusCase& c = GetParam();
  std::vector<std::string> args{"--report", SAMPLE_PLANT};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const study_test::CommandRun run = run_heatbal(args);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
  // A usage error is found before anything is written and points to the help.
  if (c.status == 2) {
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Run with --help"), std::string::npos) << run.err;
  } else {
    EXPECT_NE(run.out, "");  // every row is written, also when a case failed
  }
}

// Several entries stand at an edge: COUNT 1 is one below the least, 2; field 21 is one past the
// file's 20 fields; 1E39 lies above the largest single-precision number, about 3.4e38. --jobs
// takes plain decimal digits: 0x10, " 2", +2 and 1e1 are refused, while 0015 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Statuses, StudyExitStatus,
    testing::Values(
        StatusCase{"EveryCaseCalculated", {"--sweep", "11=300:460:3"}, 0, ""},
        StatusCase{"ACaseFailed", {"--sweep", "13=20:170:3"}, 1, ""},
        StatusCase{"CountBelowTwo", {"--sweep", "11=300:460:1"}, 2, "COUNT must be"},
        StatusCase{"CountNotWhole", {"--sweep", "11=300:460:2.5"}, 2, "COUNT must be"},
        StatusCase{"FromNotANumber", {"--sweep", "11=abc:460:3"}, 2, "FROM 'abc' is not a number"},
        StatusCase{"ToNotANumber", {"--sweep", "11=300:4x:3"}, 2, "TO '4x' is not a number"},
        StatusCase{"FromBeyondSingleRange", {"--sweep", "11=1E39:460:3"}, 2, "single-precision"},
        StatusCase{"NotARange", {"--sweep", "11=300:460"}, 2, "expected N=FROM:TO:COUNT"},
        StatusCase{
            "FieldTheFileLacks", {"--sweep", "21=1:2:3"}, 2, "--sweep: field 21 is not a field of"},
        StatusCase{"FieldZero", {"--sweep", "0=1:2:3"}, 2, "the field must be a number"},
        StatusCase{"ThreeSweeps",
                   {"--sweep", "1=1:2:2", "--sweep", "2=1:2:2", "--sweep", "3=1:2:2"},
                   2,
                   "at most two sweeps"},
        StatusCase{"OneFieldSweptTwice",
                   {"--sweep", "11=1:2:2", "--sweep", "11=3:4:2"},
                   2,
                   "field 11 is swept twice"},
        StatusCase{"SweepAndCases", {"--sweep", "11=1:2:2", "--cases", "-"}, 2, "excludes"},
        StatusCase{"JsonWithAStudy", {"--sweep", "11=1:2:2", "--json"}, 2, "excludes"},
        StatusCase{"SaveWithAStudy", {"--sweep", "11=1:2:2", "--save", "out.scr"}, 2, "excludes"},
        StatusCase{"FormatWithoutAStudy", {"--format", "csv"}, 2, "applies to a study only"},
        StatusCase{"JobsWithoutAStudy", {"--jobs", "2"}, 2, "applies to a study only"},
        StatusCase{"JobsZero", {"--sweep", "11=1:2:2", "--jobs", "0"}, 2, "--jobs"},
        StatusCase{"JobsHexadecimal", {"--sweep", "11=1:2:2", "--jobs", "0x10"}, 2, "--jobs"},
        StatusCase{"JobsWithABlank", {"--sweep", "11=1:2:2", "--jobs", " 2"}, 2, "--jobs"},
        StatusCase{"JobsWithASign", {"--sweep", "11=1:2:2", "--jobs", "+2"}, 2, "--jobs"},
        StatusCase{"JobsWithAnExponent", {"--sweep", "11=1:2:2", "--jobs", "1e1"}, 2, "--jobs"},
        StatusCase{"JobsTooMany", {"--sweep", "11=1:2:2", "--jobs", "4097"}, 2, "--jobs"},
        StatusCase{"JobsDecimal", {"--sweep", "11=300:460:3", "--jobs", "0015"}, 0, ""},
        StatusCase{"UnknownColumn",
                   {"--sweep", "11=1:2:2", "--columns", "stream.feedwater.density"},
                   2,
                   "unknown column 'stream.feedwater.density'"},
        StatusCase{"HeaterBeyondFour",
                   {"--sweep", "11=1:2:2", "--columns", "heater.5.ttd"},
                   2,
                   "unknown column 'heater.5.ttd'"},
        StatusCase{"ColumnNamedTwice",
                   {"--sweep", "11=1:2:2", "--columns", "total.flash_fraction",
                    "--columns", "total.flash_fraction"},
                   2,
                   "total.flash_fraction is named twice"},
        StatusCase{"ColumnsWithoutAStudy",
                   {"--columns", "total.flash_fraction"},
                   2,
                   "applies to a study only"},
        StatusCase{"UnknownFormat", {"--sweep", "11=1:2:2", "--format", "xml"}, 2, "--format"},
        StatusCase{"CaseFileMissing", {"--cases", "/nonexistent/cases.csv"}, 2, "no such file"},
        StatusCase{"SetOutsideTheFile",
                   {"--sweep", "11=1:2:2", "--set", "30=1"},
                   2,
                   "--set: field 30 is not a field of"}),
    [](const testing::TestParamInfo<StatusCase>& param_info) { return param_info.param.name; });

// These mistakes sit in the header, so the whole study is refused with status 2; a bad data row,
// by contrast, costs only that row and gives 1.
TEST(StudyExitStatus, ACaseFileHeaderThatMakesNoStudyIsAUsageError) {
  struct Case {
    const char* input;
    const char* message;
  };
  const Case cases[] = {
      {"", "the case file has no header row"},
      {"case,11,pressure\n1,2,3\n", "the header's column 'pressure' is neither 'case' nor a field"},
      {"11,11\n", "the header has field 11 twice"},
      {"case,case\n", "the header has column 'case' twice"},
      {"21\n", "the header's column '21' is not a field of the file (it has fields 1 to 20)"},
      // A column name is shown escaped: no byte of it reaches the terminal as a control.
      {"case,\x1b]0;title\x07\n", "the header's column '\\x1B]0;title\\x07' is neither"},
  };
  for (const Case& c : cases) {
    const study_test::CommandRun run =
        run_study_with_input({"--report", SAMPLE_PLANT, "--cases", "-"}, c.input);
    EXPECT_EQ(run.status, 2) << c.input;
    EXPECT_EQ(run.out, "") << c.input;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The escape byte may reach standard error only as the text \x1B; a raw one would be acted on
    // by a terminal.
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  }
}

// Takes `room` characters, then fails as a full disk does.
class FullDisk : public std::streambuf {
 public:
  explicit FullDisk(std::size_t room) : room_(room) {}
  std::string text;

 protected:
  // setp is never called, so there is no put area and each character comes through here, also
  // those of a longer write. That makes the count of accepted characters exact. Returning eof
  // tells the stream that the write failed, and it sets badbit.
  int_type overflow(int_type ch) override {
    if (room_ == 0 || traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::eof();
    --room_;
    text.push_back(traits_type::to_char_type(ch));
    return ch;
  }

 private:
  std::size_t room_;
};

// Stops the output at three points: before the first character, at 100, shortly after the header
// line of fewer than 90 characters, and at 2000, among the rows. The 400 cases make sure that
// output remains after each.
TEST(StudyExitStatus, OutputThatCannotBeWrittenEndsTheStudy) {
  const std::vector<std::string> args{"--report",       SAMPLE_PLANT, "--sweep",
                                      "11=300:460:400", "--format",   "csv"};
  const std::vector<const char*> argv = study_test::argv_of(args);
  for (const std::size_t room : {0u, 100u, 2000u}) {
    for (const char* jobs : {"1", "4"}) {
      std::vector<const char*> with_jobs = argv;
      with_jobs.insert(with_jobs.end(), {"--jobs", jobs});
      std::ostringstream help;
      std::ostringstream err;
      const CommandLine parsed =
          parse_command_line(static_cast<int>(with_jobs.size()), with_jobs.data(), help, err);
      // batch is dereferenced below, which must not happen when the command line was refused and
      // left it empty.
      ASSERT_TRUE(parsed.batch);
      FullDisk disk(room);
      std::ostream out(&disk);
      std::istringstream in;
      const int status = run_study_mode(*parsed.batch, StudyStreams{in, out, err, false, false});
      EXPECT_EQ(status, 1) << room << " " << jobs;
      EXPECT_EQ(err.str(), "heatbal: cannot write the output\n") << room << " " << jobs;
      // The text fills the room exactly: output goes on until the first refused character.
      EXPECT_EQ(disk.text.size(), room);
    }
  }
}

// The command line itself is valid, so this is status 1 and not 2. There is one message for the
// two cases of the sweep, and no header.
TEST(StudyExitStatus, AScreenFileThatCannotBeLoadedEndsTheStudyAtOnce) {
  const study_test::CommandRun run =
      run_heatbal({"--report", "/nonexistent/hb.scr", "--sweep", "11=1:2:2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // Here the module name keeps its padding blanks, unlike the error cell of a row.
  EXPECT_EQ(run.err,
            "heatbal: /nonexistent/hb.scr: File not found in module FORM     at address "
            "0003:0001\n");
}

}  // namespace
}  // namespace heatbal

namespace heatbal {
namespace {

TEST(StudyColumns, AskedColumnsHoldTheBalanceValuesOfTheSingleRun) {
  const std::string asked =
      "stream.extraction_1.pressure,stream.feedwater.temperature,stream.condensate.enthalpy,"
      "stream.main_steam.flow,heater.1.extraction_flow,heater.1.ttd,heater.2.dca,heater.3.ttd,"
      "heater.4.ttd,section.1.power,section.5.power,total.reheat_heat_input,"
      "total.hot_reheat_pressure,total.flash_fraction";
  // With heater 4 absent in the second case: it has no TTD.
  const study_test::CommandRun run =
      run_heatbal({"--report", SAMPLE_PLANT, "--sweep", "17=12:0:2", "--columns", asked});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = csv_rows(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(run.out.starts_with("case,field_17,generator_output,gross_heat_rate,"
                                  "boiler_heat_input,exhaust_quality,stream.extraction_1.pressure,"));
  for (const auto& row : rows) {
    const json balance = single_run({{"17", row.at("field_17")}}, false)["balance"];
    // --json gives states by number, the columns by name. Feedwater is state 15, condensate 11,
    // main steam 17 and extraction 1 is 21; the extraction flow of heater 1 is the flow of state
    // 1, and the power of section n stands at 20 + n.
    const std::pair<const char*, json> expected[] = {
        {"stream.extraction_1.pressure", balance["state_pressure"][21]},
        {"stream.feedwater.temperature", balance["state_temperature"][15]},
        {"stream.condensate.enthalpy", balance["state_enthalpy"][11]},
        {"stream.main_steam.flow", balance["state_flow"][17]},
        {"heater.1.extraction_flow", balance["state_flow"][1]},
        {"section.1.power", balance["section_power"][21]},
        {"section.5.power", balance["section_power"][25]},
        {"total.reheat_heat_input", balance["reheat_heat_input"]},
        {"total.hot_reheat_pressure", balance["hot_reheat_pressure"]},
        {"total.flash_fraction", balance["flash_fraction"]},
    };
    for (const auto& [column, value] : expected) {
      EXPECT_EQ(bits(float_of(row.at(column))), bits(json_float(value)))
          << column << " in case " << row.at("case");
    }
    // A closed heater delivers its feedwater 10 F below saturation and drains 10 F above its
    // feedwater inlet; the open heater has neither.
    EXPECT_NEAR(float_of(row.at("heater.1.ttd")), 10, 0.01);
    EXPECT_NEAR(float_of(row.at("heater.2.dca")), 10, 0.01);
    EXPECT_EQ(row.at("heater.3.ttd"), "");
  }
  EXPECT_NEAR(float_of(rows[0].at("heater.4.ttd")), 10, 0.01);
  EXPECT_EQ(rows[1].at("heater.4.ttd"), "");  // heater 4 is absent

  // The text table names each column's unit under it.
  const study_test::CommandRun text = run_heatbal({"--report", SAMPLE_PLANT, "--sweep",
                                                   "17=12:0:2", "--columns", asked, "--format",
                                                   "text"});
  std::istringstream lines(text.out);
  std::string header;
  std::string units;
  std::getline(lines, header);
  std::getline(lines, units);
  const std::pair<const char*, const char*> unit_of[] = {
      {"stream.extraction_1.pressure", "psia"}, {"stream.feedwater.temperature", "F"},
      {"stream.condensate.enthalpy", "Btu/lb"}, {"stream.main_steam.flow", "lb/h"},
      {"heater.1.ttd", "F"},                    {"section.5.power", "kW"},
      {"total.reheat_heat_input", "Btu/h"}};
  for (const auto& [column, unit] : unit_of) {
    const std::size_t end = header.find(column) + std::string(column).size();
    // The units line can be shorter than the header, as the last column has no unit, and substr
    // throws when it starts past the end; the check turns that into a plain failure.
    ASSERT_LE(end, units.size()) << column;
    EXPECT_EQ(units.substr(end - std::string(unit).size(), std::string(unit).size()), unit)
        << column;
  }
}

TEST(StudyColumns, EveryNameOfTheCatalogueIsAColumnWithAUnitOrAFraction) {
  const std::vector<std::string> names = study_column_catalogue();
  // 24 streams with 4 quantities, 4 heaters with 3, 5 section powers and 8 totals make 121 names.
  EXPECT_EQ(names.size(), 24u * 4 + 4 * 3 + 5 + 8);
  for (const std::string& name : names) {
    // The result holds either a StudyColumn or a string. The ASSERT comes first because std::get
    // on the wrong alternative throws.
    const auto column = parse_study_column(name);
    ASSERT_TRUE(std::holds_alternative<StudyColumn>(column)) << name;
    EXPECT_EQ(std::get<StudyColumn>(column).name, name);
  }
  EXPECT_EQ(std::get<StudyColumn>(parse_study_column("total.flash_fraction")).unit, "");
  // Each of these breaks one rule: a missing quantity, an empty stream name, a number just out of
  // range, a quantity of another kind, a missing name after the dot, a missing dot and a missing
  // kind.
  for (const char* wrong : {"stream.feedwater", "stream..flow", "heater.0.ttd", "section.6.power",
                            "section.1.flow", "total.", "total", "feedwater.flow"}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(parse_study_column(wrong))) << wrong;
  }
}

}  // namespace
}  // namespace heatbal
