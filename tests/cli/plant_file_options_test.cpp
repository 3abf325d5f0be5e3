// The command line of plant files: what a plant file does not take yet, --set by key or by
// field number on the wrong kind of file, and --export-plant's own usage errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/batch_command.hpp"

namespace heatbal {
namespace {

using testing_support::run_batch_command;

// One command line and the complaint it must give. The message is a std::string rather than a
// character pointer because one case builds it at run time, by joining the option's name to
// NOT_YET. The name serves both PrintTo and the test name generator, so it has to be unique in the
// table and made of letters, digits and underscores.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // the first line of standard error
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// UsageCase. Without it a failing case would be shown as a dump of the object's bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.name;
}

class PlantFileUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(PlantFileUsage, IsStatusTwoWithTheReason) {
  // No case creates plant.toml or hb.scr, so each expected message has to come out before any
  // complaint about a file that cannot be read.
  const auto run = run_batch_command(GetParam().args);
  // Status 2 is kept for usage errors; a run that starts and then fails ends with status 1, as the
  // tests in plant_run_test.cpp expect.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // Only the first line is compared, but in full, so a changed word fails the case. If the text
  // has no newline, find gives npos and substr takes all of it.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), GetParam().message) << run.err;
}

// The leading space matters, since the text is appended directly to an option: "--save" + NOT_YET
// starts "--save does not take a plant file yet".
const std::string NOT_YET =
    " does not take a plant file yet; with one, --report prints its report or, with --json, its "
    "JSON document (--set KEY=VALUE, --strict, --export-plant, --optimize, the diagram, the "
    "charts and studies apply)";

// Several cases differ only in how an option fits the kind of file: 3=5 is refused for plant.toml,
// heater.3.ttd=5 for hb.scr, and "heater 3=5", with its space, is neither form.
INSTANTIATE_TEST_SUITE_P(
    Options, PlantFileUsage,
    ::testing::Values(
        UsageCase{"SteamFits",
                  {"--report", "plant.toml", "--steam", "fits"},
                  "--steam fits: a plant file is calculated with IAPWS-IF97 only (--steam if97, "
                  "the default); the fits belong to the screen file's classic plant"},
        UsageCase{"SteamCompare",
                  {"--report", "plant.toml", "--steam", "compare"},
                  "--steam compare: a plant file is calculated with IAPWS-IF97 only (--steam "
                  "if97, the default); the fits belong to the screen file's classic plant"},
        UsageCase{"SweepByFieldNumber",
                  {"--report", "plant.toml", "--sweep", "1=900:1000:3"},
                  "--sweep: a plant file's sweep names a key (heater.3.ttd=2:6:5, "
                  "boiler.temperature=950:1050:5), not a field number"},
        UsageCase{"Save", {"--report", "plant.toml", "--save", "out.scr"}, "--save" + NOT_YET},
        UsageCase{"SetByFieldNumber",
                  {"--report", "plant.toml", "--set", "3=5"},
                  "--set 3=5: a plant file's settings name keys (heater.3.ttd=5, "
                  "boiler.temperature=1010), not field numbers"},
        UsageCase{"SetByKeyOnAScreenFile",
                  {"--report", "hb.scr", "--set", "heater.3.ttd=5"},
                  "--set heater.3.ttd=5: hb.scr is a screen file, whose --set takes N=VALUE with "
                  "N a field number (keys such as heater.3.ttd belong to plant files, FILE.toml)"},
        UsageCase{"SetNeitherKeyNorField",
                  {"--report", "plant.toml", "--set", "heater 3=5"},
                  "--set: expected N=VALUE with N a field number 1 to 100 and VALUE a number "
                  "(sign, digits, decimal point, exponent with E or D), or KEY=VALUE with KEY a "
                  "plant file's dotted key, got 'heater 3=5'"},
        UsageCase{"PlantFileOnTheTerminal",
                  {"plant.toml"},
                  "the terminal program edits screen files; the plant file 'plant.toml' runs with "
                  "--report"},
        UsageCase{"ExportNotToml",
                  {"--report", "hb.scr", "--export-plant", "out.txt"},
                  "--export-plant: a plant file's name ends in .toml, not 'out.txt'"},
        UsageCase{"ExportWithoutReport",
                  {"--export-plant", "out.toml"},
                  "--export-plant needs --report FILE"},
        UsageCase{"ExportWithAStudy",
                  {"--report", "hb.scr", "--export-plant", "out.toml", "--sweep", "1=900:1000:3"},
                  "--export-plant writes the plant of one run: not with a study"},
        UsageCase{"ExportWithCompare",
                  {"--report", "hb.scr", "--export-plant", "out.toml", "--steam", "compare"},
                  "--steam compare shows the plant as given with both property models; it does "
                  "not take --export-plant"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

}  // namespace
}  // namespace heatbal
