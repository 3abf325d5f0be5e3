// What a plant file's study shows besides its totals: the optimizer's columns, the columns
// asked for by the plant's own names with their units, the workbook and the diagram of one
// case; each value the single run's of its case, bit for bit.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "study/study_run.hpp"
#include "support/temp_directory.hpp"
#include "support/tmux_session.hpp"

namespace heatbal::study_test {
namespace {

using testing_support::TempDirectory;

// SEVEN has seven heaters and US units, IDEAL two heaters and SI units, so the tests that run both
// cover both sets of units.
const std::string SEVEN = std::string(HEATBAL_SOURCE_DIR) + "/examples/seven-heaters.toml";
const std::string IDEAL =
    std::string(HEATBAL_SOURCE_DIR) + "/examples/ideal-reheat-regenerative.toml";

using Json = nlohmann::json;

// The number a cell's text names; an empty cell stands for JSON's null.
Json cell_json(const std::string& text) {
  // A quantity that a plant's part does not have is null in the JSON, so this makes an empty cell
  // compare equal to it.
  if (text.empty()) return nullptr;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole cell: a unit or a blank after it leaves end short of the
  // text's end and fails the test.
  EXPECT_TRUE(error == std::errc{} && end == text.data() + text.size()) << "'" << text << "'";
  // JSON numbers compare by value, so a cell 950 read as a double equals an integer 950 in the
  // single run's output.
  return value;
}

// The single run of a case: --report FILE --set KEY=VALUE ... --json, parsed.
Json single_run(const std::string& file, const std::vector<std::string>& settings,
                const std::vector<std::string>& more = {}) {
  std::vector<std::string> args{"--report", file, "--json"};
  // Each setting needs a --set of its own.
  for (const std::string& setting : settings) args.insert(args.end(), {"--set", setting});
  args.insert(args.end(), more.begin(), more.end());
  const CommandRun run = run_heatbal(args);
  // EXPECT lets the function go on, but parsing the empty output of a failed run throws, which
  // ends the test with the error text already reported.
  EXPECT_EQ(run.status, 0) << run.err;
  return Json::parse(run.out);
}

// The result refers into balance, so the balance must outlive it. The name is compared as the JSON
// spells it, with blanks, not with the underscores of a column name.
const Json& stream_named(const Json& balance, const std::string& name) {
  for (const Json& stream : balance["streams"]) {
    if (stream["name"] == name) return stream;
  }
  ADD_FAILURE() << "no stream " << name;
  // Static, so that the reference returned for a missing stream stays valid after the call.
  static const Json NONE;
  return NONE;
}

TEST(PlantStudyOptimize, EveryRowIsTheSingleOptimizedRunOnAnyNumberOfThreads) {
  const struct {
    std::string file;
    std::string key;
    std::string sweep;
    // Heaters the plant has, and so the number of heater_N_pressure columns each row must hold.
    std::size_t heaters;
  } studies[] = {
      {SEVEN, "heater.3.ttd", "-2:6:3", 7},
      {IDEAL, "heater.2.pressure", "3:7:3", 2},
  };
  // A sweep is first:last:count, evenly spaced: -2:6:3 gives -2, 2 and 6, hence the three rows
  // expected below.
  for (const auto& study : studies) {
    SCOPED_TRACE(study.file);
    const std::vector<std::string> args{
        "--report",   study.file, "--sweep", study.key + "=" + study.sweep,
        "--optimize", "--format", "csv"};
    std::vector<std::string> one = args;
    one.insert(one.end(), {"--jobs", "1"});
    std::vector<std::string> four = args;
    four.insert(four.end(), {"--jobs", "4"});
    const CommandRun run = run_heatbal(one);
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole text is compared, so neither the values nor the order of the rows may depend on
    // the number of threads.
    EXPECT_EQ(run_heatbal(four).out, run.out);
    const auto rows = csv_rows(run.out);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows) {
      SCOPED_TRACE("case " + row.at("case"));
      // The swept value goes back to --set exactly as the row prints it. A value worked out again
      // here could differ in its last bit and give another result.
      const Json optimizer = single_run(study.file, {study.key + "=" + row.at(study.key)},
                                        {"--optimize"})["optimizer"];
      // These two cells are compared as text: a plain integer, and the words true or false.
      EXPECT_EQ(row.at("passes"), std::to_string(optimizer["passes"].get<int>()));
      EXPECT_EQ(row.at("settled"), optimizer["settled"].get<bool>() ? "true" : "false");
      const Json& final = optimizer["balance"];
      for (const char* total : {"generator_output", "gross_heat_rate", "net_heat_rate"}) {
        EXPECT_EQ(cell_json(row.at(total)), final["totals"][total]) << total;
      }
      // ASSERT, because the loop below indexes the JSON's heaters up to this number.
      ASSERT_EQ(final["heaters"].size(), study.heaters);
      for (std::size_t k = 0; k < study.heaters; ++k) {
        // Columns count heaters from 1, the JSON array from 0: heater_1_pressure is heaters[0].
        const std::string name = "heater_" + std::to_string(k + 1) + "_pressure";
        ASSERT_TRUE(row.contains(name)) << name;
        EXPECT_EQ(cell_json(row.at(name)), final["heaters"][k]["shell_pressure"]) << name;
      }
    }
  }
}

// A column, its unit in either plant's units, and where the single run's JSON holds its value.
struct AskedColumn {
  // The name as --columns takes it and as the header repeats it.
  std::string name;
  std::string us_unit;
  // Left empty for the columns that only the US plant is asked for, where it is not looked at.
  std::string si_unit;
  // Takes a balance, not the whole output, so the same column can read a plain run or the balance
  // inside the optimizer's result.
  std::function<Json(const Json& balance)> value;
};

// Builds the columns that both plants are asked for and, for the larger plant, some that need its
// further heaters, sections and streams. Each test pairs the name and unit a study prints with the
// value found by the function.
std::vector<AskedColumn> asked_columns(bool seven) {
  // The inner lambda copies k and member, since it is called long after this helper has returned.
  // The member names are string literals, so the copied pointers stay valid.
  const auto heater = [](std::size_t k, const char* member) {
    return [k, member](const Json& balance) { return balance["heaters"][k - 1][member]; };
  };
  const auto stream = [](std::string name, const char* member) {
    // The return type is deduced as a plain Json, so the value is copied out of the balance and no
    // reference to it is kept.
    return [name, member](const Json& balance) { return stream_named(balance, name)[member]; };
  };
  const auto total = [](const char* member) {
    return [member](const Json& balance) { return balance["totals"][member]; };
  };
  // In SI a temperature shows C but a temperature difference such as ttd or dca shows K; in US
  // units both show F. The efficiency is a pure ratio and has no unit in either.
  std::vector<AskedColumn> columns{
      {"stream.main_steam.pressure", "psia", "bar", stream("main steam", "pressure")},
      {"stream.hot_reheat.temperature", "F", "C", stream("hot reheat", "temperature")},
      {"stream.exhaust.enthalpy", "Btu/lb", "kJ/kg", stream("exhaust", "enthalpy")},
      {"heater.1.extraction_flow", "lb/h", "kg/s", heater(1, "extraction_flow")},
      {"heater.1.ttd", "F", "K", heater(1, "ttd")},
      // The open heater has no TTD or DCA: an empty cell, as JSON's null.
      {"heater.2.dca", "F", "K", heater(2, "dca")},
      {"section.1.power", "kW", "kW",
       [](const Json& balance) { return balance["expansions"][0]["generator_power"]; }},
      {"total.turbine_power", "kW", "kW", total("turbine_power")},
      {"total.pump_power", "kW", "kW", total("pump_power")},
      {"total.cycle_heat_input", "Btu/h", "kW", total("cycle_heat_input")},
      {"total.reheat_heat_input", "Btu/h", "kW", total("reheat_heat_input")},
      {"total.condenser_duty", "Btu/h", "kW", total("condenser_duty")},
      {"total.turbine_cycle_heat_rate", "Btu/kWh", "kJ/kWh", total("turbine_cycle_heat_rate")},
      {"total.thermal_efficiency", "", "", total("thermal_efficiency")},
  };
  if (seven) {
    columns.insert(
        columns.end(),
        {
            // Blanks of a stream's name are spelled _.
            {"stream.feedwater_leaving_LP_heater_6_with_its_drain.flow", "lb/h", "",
             stream("feedwater leaving LP heater 6 with its drain", "flow")},
            {"stream.leak-off_to_deaerator.flow", "lb/h", "",
             stream("leak-off to deaerator", "flow")},
            {"heater.7.dca", "F", "", heater(7, "dca")},
            {"heater.4.ttd", "F", "", heater(4, "ttd")},
            {"section.8.power", "kW", "",
             [](const Json& balance) { return balance["expansions"][7]["generator_power"]; }},
        });
  }
  return columns;
}

std::string joined_names(const std::vector<AskedColumn>& columns) {
  std::string names;
  // A comma goes before each name but the first. Nothing is quoted, so a name must not hold a
  // comma itself.
  for (const AskedColumn& column : columns) names += (names.empty() ? "" : ",") + column.name;
  return names;
}

TEST(PlantStudyColumns, EachAskedColumnIsTheSingleRunsValueWithOptimizerOrWithout) {
  const struct {
    std::string file;
    std::string sweep;
    bool seven;
    bool optimize;
  } studies[] = {
      {SEVEN, "boiler.temperature=950:1050:3", true, false},
      {SEVEN, "heater.3.ttd=0:4:2", true, true},
      {IDEAL, "heater.2.pressure=3:7:3", false, false},
  };
  for (const auto& study : studies) {
    SCOPED_TRACE(study.file + " " + study.sweep);
    const std::vector<AskedColumn> columns = asked_columns(study.seven);
    std::vector<std::string> args{"--report",  study.file,  "--sweep",
                                  study.sweep, "--columns", joined_names(columns),
                                  "--format",  "csv"};
    if (study.optimize) args.push_back("--optimize");
    const CommandRun run = run_heatbal(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto records = csv_records(run.out);
    // The header and at least two cases, which is the shortest sweep listed above.
    ASSERT_GE(records.size(), 3u);
    // The asked columns come in the order given, just before the error.
    const std::vector<std::string>& header = records[0];
    // Leaves room for the asked columns, the error and at least one more, so the subtraction below
    // cannot wrap around.
    ASSERT_GT(header.size(), columns.size() + 1);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      // The error takes the last place and the asked columns the ones before it. With 30 names and
      // 14 asked, the first is at 30 - 1 - 14 = 15, the last at 28 and the error at 29.
      EXPECT_EQ(header[header.size() - 1 - columns.size() + c], columns[c].name);
    }
    // The text before the equals sign is both the key for --set and the name of the swept column
    // in each row.
    const std::string key = study.sweep.substr(0, study.sweep.find('='));
    for (const auto& row : csv_rows(run.out)) {
      const Json single = single_run(
          study.file, {key + "=" + row.at(key)},
          study.optimize ? std::vector<std::string>{"--optimize"} : std::vector<std::string>{});
      // With the optimizer, a study's row shows the optimized balance, which the single run nests
      // under optimizer; without it, the single run's output is the balance itself. The reference
      // points into single, which must stay alive through the loop.
      const Json& balance = study.optimize ? single["optimizer"]["balance"] : single;
      for (const AskedColumn& column : columns) {
        EXPECT_EQ(cell_json(row.at(column.name)), column.value(balance))
            << "case " << row.at("case") << " " << column.name;
      }
    }
  }
}

// The text table's second line puts each column's unit under its name's last character, and
// each row its values.
TEST(PlantStudyColumns, TheTextTableShowsEachColumnsUnitUnderItsName) {
  for (const bool seven : {true, false}) {
    const std::vector<AskedColumn> columns = asked_columns(seven);
    // The optimizer is switched on so that the table also has the passes and heater_2_pressure
    // columns checked below.
    const CommandRun run =
        run_heatbal({"--report", seven ? SEVEN : IDEAL, "--sweep",
                     seven ? "condenser.pressure_inhg=1.5:2.5:2" : "heater.2.pressure=3:7:2",
                     "--optimize", "--columns", joined_names(columns), "--format", "text"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string names;
    std::string units;
    // The order matters: the first line holds the names, the second the units, and the loop
    // further down takes what is left as rows.
    std::getline(lines, names);
    std::getline(lines, units);
    const auto unit_under = [&](const std::string& name) {
      // The blanks on both sides keep a short name from matching inside a longer one, as
      // generator_output would in a name that merely ends with it.
      const std::size_t at = names.find("  " + name + " ");
      EXPECT_NE(at, std::string::npos) << name;
      // One past the name's last character, after the two blanks that were part of the search.
      const std::size_t end = at + 2 + name.size();
      // Walks back from the name's end to the nearest blank. For a name ending at position 30 with
      // Btu/h at 25 to 29, begin stops at 25 and the unit is those five characters. The units line
      // may be shorter than the names line, so the start is capped at its length.
      std::size_t begin = std::min(end, units.size());
      while (begin > 0 && units[begin - 1] != ' ') --begin;
      // Empty when the units line ends before the name does, or when a blank stands under the
      // name's last character: both mean a column without a unit.
      return end <= units.size() ? units.substr(begin, end - begin) : std::string();
    };
    const bool us = seven;
    // The swept column comes first. It shows the unit of its own key, so the condenser pressure is
    // in inHg while the US plant's other pressures are in psia.
    const std::vector<std::pair<std::string, std::string>> expected{
        {seven ? "condenser.pressure_inhg" : "heater.2.pressure", seven ? "inHg" : "bar"},
        {"generator_output", "kW"},
        {"gross_heat_rate", us ? "Btu/kWh" : "kJ/kWh"},
        {"boiler_heat_input", us ? "Btu/h" : "kW"},
        {"thermal_efficiency", ""},
        {"passes", ""},
        {"heater_2_pressure", us ? "psia" : "bar"},
    };
    for (const auto& [name, unit] : expected) EXPECT_EQ(unit_under(name), unit) << name;
    for (const AskedColumn& column : columns) {
      EXPECT_EQ(unit_under(column.name), us ? column.us_unit : column.si_unit) << column.name;
    }
    // Every value, a double's 17 digits too, ends where its column's name ends.
    std::string row;
    while (std::getline(lines, row)) {
      for (const auto& [name, unit] : expected) {
        const std::size_t end = names.find("  " + name + " ") + 2 + name.size();
        // ASSERT keeps the two index checks below inside the row. The row must reach past the
        // column, as further columns follow it.
        ASSERT_LT(end, row.size()) << row;
        // The character under the name's last one belongs to the value and the next is a blank, so
        // a long number neither spills over the column's end nor stops short of it.
        EXPECT_NE(row[end - 1], ' ') << name << "\n" << names << "\n" << row;
        EXPECT_EQ(row[end], ' ') << name << "\n" << names << "\n" << row;
      }
    }
  }
}

// A command that must fail: a label for the trace, the arguments added to a common beginning, and
// a part of the message expected on the error output.
struct Refused {
  std::string name;
  std::vector<std::string> args;
  std::string message;
};

TEST(PlantStudyColumns, NamesThePlantDoesNotHaveAreUsageErrorsNamingTheColumn) {
  // A valid study as it stands, so whatever is refused below is refused for its columns.
  const std::vector<std::string> study{"--report", SEVEN, "--sweep", "heater.3.ttd=1:2:2"};
  // Heaters and sections count from 1 and are written without leading zeros, and a stream must be
  // spelled with underscores. Most messages also list what the plant does have.
  const Refused cases[] = {
      {"no such stream",
       {"--columns", "stream.feedwater.flow"},
       "unknown column 'stream.feedwater.flow': the plant has no stream 'feedwater'; its streams "
       "are main_steam, leak-off,"},
      {"a stream's name with its blanks", {"--columns", "stream.main steam.flow"}, "no stream"},
      {"no such quantity",
       {"--columns", "stream.main_steam.density"},
       "a stream has pressure, temperature, enthalpy, flow"},
      {"heater beyond the plant's", {"--columns", "heater.8.ttd"}, "the plant has heaters 1 to 7"},
      {"heater 0", {"--columns", "heater.0.ttd"}, "the plant has heaters 1 to 7"},
      {"heater by a padded number", {"--columns", "heater.03.ttd"}, "the plant has heaters"},
      {"section beyond the turbine's",
       {"--columns", "section.9.power"},
       "the turbine has sections 1 to 8"},
      {"section's other quantity", {"--columns", "section.1.flow"}, "a section has power"},
      {"unknown total", {"--columns", "total.exhaust_quality"}, "the totals are turbine_power,"},
      {"no kind", {"--columns", "gross_heat_rate"}, "unknown column 'gross_heat_rate'"},
      // A name of the screen file's plant that this plant does not have.
      {"screen file's stream", {"--columns", "stream.heater_1_steam.flow"}, "no stream"},
      {"named twice", {"--columns", "total.pump_power,total.pump_power"}, "named twice"},
  };
  for (const Refused& refused : cases) {
    SCOPED_TRACE(refused.name);
    std::vector<std::string> args = study;
    args.insert(args.end(), refused.args.begin(), refused.args.end());
    const CommandRun run = run_heatbal(args);
    // Status 2 is a usage error, unlike the 1 of a study with a failed case. The empty output
    // below shows that no row was written before the refusal.
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("--columns: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(refused.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // The SI plant's own counts.
  const CommandRun si = run_heatbal(
      {"--report", IDEAL, "--sweep", "heater.2.pressure=3:7:2", "--columns", "heater.3.ttd"});
  // The count comes from the plant file: heater 3 exists in the seven-heater plant but not here.
  EXPECT_EQ(si.status, 2);
  EXPECT_NE(si.err.find("the plant has heaters 1 to 2"), std::string::npos) << si.err;
  // Without a study, --columns stays a usage error for a plant file too.
  const CommandRun alone = run_heatbal({"--report", SEVEN, "--columns", "total.pump_power"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("applies to a study only"), std::string::npos) << alone.err;
}

// When the plant as the file gives it cannot be calculated, its streams are not known before
// the cases: a stream is looked for in each case, and a case without it has an empty cell.
TEST(PlantStudyColumns, APlantThatFailsAsGivenHasItsStreamsLookedForCaseByCase) {
  // The --set of 500 makes the plant fail as given, while the sweep replaces that temperature in
  // each case, so the cases themselves can be calculated.
  const CommandRun run =
      run_heatbal({"--report", SEVEN, "--set", "boiler.temperature=500", "--sweep",
                   "boiler.temperature=950:1050:2", "--columns",
                   "stream.main_steam.temperature,stream.no_such_stream.flow", "--format", "csv"});
  // An unknown stream is no usage error here: the run succeeds and the cell stays empty.
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = csv_rows(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("stream.main_steam.temperature"), "950");
  EXPECT_EQ(rows[1].at("stream.main_steam.temperature"), "1050");
  EXPECT_EQ(rows[0].at("stream.no_such_stream.flow"), "");
}

// Turns the wait status from system() into the command's exit status. -1 means that the shell did
// not exit normally, and it can match no expected status.
int run_shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(PlantStudyWorkbook, HoldsTheCellsOfTheCsvWithThePlantsUnitsAndAFrozenHeader) {
  const std::string compare =
      std::string(HEATBAL_SOURCE_DIR) + "/tests/study/scripts/compare_workbook.py";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> units;  // units the units row shows
    // The first study starts at 500, where the plant cannot be calculated, so it ends with 1
    // although its other cases succeed. The second has no failing case.
    int status;
  } cases[] = {
      // US, the optimizer, asked columns and a failing case (its error as text).
      {{"--report", SEVEN, "--sweep", "boiler.temperature=500:1000:3", "--optimize", "--columns",
        "heater.4.ttd,stream.hot_reheat.temperature"},
       {"F", "Btu/kWh", "Btu/h", "psia"},
       1},
      {{"--report", IDEAL, "--sweep", "heater.2.pressure=3:7:4", "--columns",
        "total.condenser_duty,stream.exhaust.enthalpy"},
       {"bar", "kJ/kWh", "kJ/kg"},
       0},
  };
  for (const auto& c : cases) {
    // A fresh directory for each study, so no file of the study before can stand in for a missing
    // one.
    const TempDirectory scratch;
    const std::string csv = (scratch.path() / "study.csv").string();
    const std::string book = (scratch.path() / "study.xlsx").string();
    // The same arguments are run twice, once as CSV and once as a workbook, and the CSV serves as
    // the reference for the script's comparison.
    std::vector<std::string> as_csv = c.args;
    as_csv.insert(as_csv.end(), {"--format", "csv"});
    const CommandRun rows = run_heatbal(as_csv);
    // A study with a failed case still writes its rows, so the expected status is compared instead
    // of asking for 0.
    ASSERT_EQ(rows.status, c.status) << rows.err;
    scratch.write_file("study.csv", rows.out);
    std::vector<std::string> as_book = c.args;
    as_book.insert(as_book.end(), {"--format", "xlsx", "--output", book});
    const CommandRun written = run_heatbal(as_book);
    ASSERT_EQ(written.status, c.status) << written.err;
    // The workbook goes to the file named by --output and leaves nothing on the standard output.
    EXPECT_EQ(written.out, "");
    // Every number a double (none of the fits' floats).
    EXPECT_EQ(
        run_shell("/usr/bin/python3 " + testing_support::shell_quote(compare) + " " +
                  testing_support::shell_quote(book) + " " + testing_support::shell_quote(csv) +
                  " none >" + testing_support::shell_quote((scratch.path() / "problems").string())),
        0)
        << scratch.read_file("problems");
    // An xlsx file is a zip archive, so a few lines of Python can read the sheet's XML and look
    // for the units there.
    std::string check =
        "import sys, zipfile\nx = zipfile.ZipFile(sys.argv[1]).read("
        "'xl/worksheets/sheet1.xml').decode()\nprint(";
    // Each unit is sought as a whole text element, so F does not match inside a longer word. Every
    // piece ends in and, which is why a closing True has to follow the last one.
    for (const std::string& unit : c.units) check += "'<t>" + unit + "</t>' in x and ";
    check += "True)";
    scratch.write_file("check.py", check);
    EXPECT_EQ(run_shell("/usr/bin/python3 " +
                        testing_support::shell_quote((scratch.path() / "check.py").string()) + " " +
                        testing_support::shell_quote(book) + " >" +
                        testing_support::shell_quote((scratch.path() / "found").string())),
              0);
    EXPECT_EQ(scratch.read_file("found"), "True\n");
  }
}

TEST(PlantStudyWorkbook, AStopSignalLeavesNoWorkbookAndNoTemporaryFile) {
  const TempDirectory scratch;
  const std::string folder = testing_support::shell_quote(scratch.path().string());
  // The output path is relative, so the workbook would appear in the scratch folder the shell
  // changes to. The hundred million cases keep the study running well past the moment it is
  // stopped.
  const std::string study = testing_support::shell_quote(HEATBAL_BINARY) + " --report " +
                            testing_support::shell_quote(SEVEN) +
                            " --sweep boiler.temperature=950:1050:100000000 --format xlsx "
                            "--output stopped.xlsx";
  // The study runs in the background with a temporary folder of its own, gets SIGTERM after 0.3
  // seconds and is waited for. Only then is the folder listed, since an earlier listing could
  // still show files about to be removed. The last command is ls, so the shell's own status is 0
  // whatever the study returned.
  ASSERT_EQ(run_shell("cd " + folder + " && mkdir tmp && { TMPDIR=$PWD/tmp " + study +
                      " & sleep 0.3; kill -TERM $!; wait $!; echo $? >status; ls tmp >left; }"),
            0);
  // 143 is 128 + 15, the shell's status for a process ended by SIGTERM.
  EXPECT_EQ(scratch.read_file("status"), "143\n");
  EXPECT_EQ(scratch.read_file("left"), "");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "stopped.xlsx"));
}

// The SVG without the ids cairo numbers its surfaces with, which count up in one process.
std::string without_surface_ids(const std::string& svg) {
  // Static, so the expression is compiled once for all calls. Both drawings must pass through here
  // before they are compared, as id="surface12" becomes id="surface" in each.
  static const std::regex SURFACE_ID("id=\"surface[0-9]+\"");
  return std::regex_replace(svg, SURFACE_ID, "id=\"surface\"");
}

TEST(PlantStudyDiagramCase, IsTheDiagramOfTheSingleRunOfThatCase) {
  // A case number counts from 1 along the sweep: 3:7:5 gives 3, 4, 5, 6 and 7, so case 2 is a
  // pressure of 4. In the last study the best case is the sweep's end, so best is not simply the
  // first row.
  const struct {
    std::string file;
    std::string sweep;
    std::string which;
    bool optimize;
    std::string setting;  // the --set of the case drawn
  } cases[] = {
      // The heat rate rises with the TTD: the best case is the first.
      {SEVEN, "heater.3.ttd=-2:6:3", "best", false, "heater.3.ttd=-2"},
      {SEVEN, "heater.3.ttd=-2:6:3", "3", true, "heater.3.ttd=6"},
      {IDEAL, "heater.2.pressure=3:7:5", "2", false, "heater.2.pressure=4"},
      {IDEAL, "heater.2.pressure=3:7:5", "best", true, "heater.2.pressure=7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " " + c.which);
    const TempDirectory scratch;
    const std::string study_svg = (scratch.path() / "study.svg").string();
    const std::string single_svg = (scratch.path() / "single.svg").string();
    std::vector<std::string> study{"--report",  c.file,    "--sweep",        c.sweep,
                                   "--diagram", study_svg, "--diagram-case", c.which};
    std::vector<std::string> single{"--report", c.file,      "--set",
                                    c.setting,  "--diagram", single_svg};
    // Both runs need the option, or an optimized balance would be compared with one that is not.
    if (c.optimize) {
      study.push_back("--optimize");
      single.push_back("--optimize");
    }
    const CommandRun study_run = run_heatbal(study);
    ASSERT_EQ(study_run.status, 0) << study_run.err;
    const CommandRun single_drawn = run_heatbal(single);
    ASSERT_EQ(single_drawn.status, 0) << single_drawn.err;
    const std::string drawn = scratch.read_file("study.svg");
    // Two missing drawings would both read as empty and compare equal, so one is checked for
    // content first.
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(without_surface_ids(drawn) == without_surface_ids(scratch.read_file("single.svg")));
  }
}

// A case file's empty cell keeps the file's value in the case drawn too.
TEST(PlantStudyDiagramCase, ACaseFilesRowIsDrawnWithTheValuesItKeeps) {
  const TempDirectory scratch;
  const std::string study_svg = (scratch.path() / "study.svg").string();
  const std::string single_svg = (scratch.path() / "single.svg").string();
  // The dash takes the cases from the standard input. The row above the drawn one sets the TTD to
  // 4, so a value carried over from it would show as a difference.
  const CommandRun study = run_study_with_input(
      {"--report", SEVEN, "--cases", "-", "--diagram", study_svg, "--diagram-case", "2"},
      "case,heater.3.ttd,boiler.temperature\nhot,4,1050\nfile's ttd,,1050\n");
  ASSERT_EQ(study.status, 0) << study.err;
  // Only the temperature is set: the TTD must come from the plant file, as it does for the row's
  // empty cell.
  const CommandRun single =
      run_heatbal({"--report", SEVEN, "--set", "boiler.temperature=1050", "--diagram", single_svg});
  ASSERT_EQ(single.status, 0) << single.err;
  const std::string drawn = scratch.read_file("study.svg");
  ASSERT_FALSE(drawn.empty());
  EXPECT_TRUE(without_surface_ids(drawn) == without_surface_ids(scratch.read_file("single.svg")));
}

TEST(PlantStudyDiagramCase, NothingToDrawIsAnErrorAndNothingIsDrawn) {
  const TempDirectory scratch;
  const std::string out = (scratch.path() / "case.svg").string();
  // Of 500 and 1000 the first fails, 900 to 1000 in two steps has no third case, and 400 and 500
  // both fail, which leaves best nothing to choose from.
  const Refused cases[] = {
      {"case failed",
       {"--sweep", "boiler.temperature=500:1000:2", "--diagram", out, "--diagram-case", "1"},
       "--diagram-case 1: the case was not calculated: "},
      {"no such case",
       {"--sweep", "boiler.temperature=900:1000:2", "--diagram", out, "--diagram-case", "3"},
       "--diagram-case 3: the study has no case 3"},
      {"none calculated",
       {"--sweep", "boiler.temperature=400:500:2", "--diagram", out, "--diagram-case", "best"},
       "--diagram-case best: no case of the study was calculated"},
  };
  for (const Refused& refused : cases) {
    SCOPED_TRACE(refused.name);
    std::vector<std::string> args{"--report", SEVEN};
    args.insert(args.end(), refused.args.begin(), refused.args.end());
    const CommandRun run = run_heatbal(args);
    // Status 1, not the 2 of a usage error.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(refused.message), std::string::npos) << run.err;
    // The cases share one path, so a drawing left by any of them would fail this check for the
    // later ones as well.
    EXPECT_EQ(scratch.read_file("case.svg"), "");
  }
}

}  // namespace
}  // namespace heatbal::study_test
