// The option table's usage errors: a table of requests (source, steam model, settings, the
// options given) with the message each gives, built without the command-line parser; then the
// command line, whose usage errors (status 2) come from the same table.

#include "heatbal/app/run_request.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_outputs.hpp"
#include "cli/command_line.hpp"

namespace heatbal::app {
namespace {

// Marks a row whose request must be accepted; the table's loop branches on it before it looks at
// the message.
constexpr const char* NO_PROBLEM = "";

// One request and the answer it must get. The options are names only, without the values a user
// would type after them. Each setting pairs the text of a --set with a flag that is true for the
// field-number form, as in 11=650, and false for the key form, as in boiler.temperature=1010.
struct RequestCase {
  const char* what;
  PlantSource source;
  std::optional<SteamModelChoice> steam;
  std::vector<std::string> options;
  std::vector<SettingText> settings;
  const char* problem;  // a part of the usage error, or NO_PROBLEM
};

// Fills a request straight from a row, with the file name derived from the source: plant.toml for
// a plant file and hb.scr for everything else, even for the source none. The row that sets a
// screen file by key expects hb.scr in its message, so that name and the row must change together.
// The extra argument keeps its default here and has its own test.
RunRequest request_of(const RequestCase& c) {
  RunRequest request;
  request.source = c.source;
  request.file = c.source == PlantSource::plant_file ? "plant.toml" : "hb.scr";
  request.steam = c.steam;
  request.options = c.options;
  request.settings = c.settings;
  return request;
}

using enum PlantSource;
using enum SteamModelChoice;
// Stands for a request without a steam model. It cannot be called none, because the using
// declarations above already bring in that name as a plant source.
constexpr std::nullopt_t given_none = std::nullopt;

// Each row pairs a combination of options with the usage error it gives, or with its acceptance.
// The order in a row's option list does not decide which option is named: --strict followed by
// --optimize must give the message about --optimize.
TEST(RunRequest, OptionCombinationsGiveTheTablesUsageErrors) {
  const RequestCase cases[] = {
      {"units alone",
       none,
       given_none,
       {"--units"},
       {},
       "--units chooses the units of the diagram and the charts: it needs --diagram OUT or a "
       "chart"},
      {"page without a drawing",
       screen_file,
       given_none,
       {"--page", "--json"},
       {},
       "--page chooses the sheet of the diagram and the charts: it needs"},
      {"units with the interactive diagram",
       none,
       given_none,
       {"--units", "--diagram"},
       {},
       NO_PROBLEM},
      {"page with the sweep chart",
       screen_file,
       given_none,
       {"--page", "--sweep", "--sweep-chart"},
       {},
       NO_PROBLEM},
      {"json without --report", none, given_none, {"--json"}, {}, "--json needs --report FILE"},
      {"the first batch option is named",
       none,
       given_none,
       {"--strict", "--optimize"},
       {},
       "--optimize needs --report FILE"},
      {"diagram and save in the interactive program",
       none,
       given_none,
       {"--diagram", "--save"},
       {},
       NO_PROBLEM},
      {"plant file with the fits", plant_file, fits, {"--steam"}, {}, "--steam fits: a plant file"},
      {"plant file with if97", plant_file, if97, {"--steam", "--json"}, {}, NO_PROBLEM},
      {"plant file optimized",
       plant_file,
       given_none,
       {"--optimize", "--search-chart"},
       {},
       NO_PROBLEM},
      {"plant file with a chart",
       plant_file,
       given_none,
       {"--hs-chart", "--diagram"},
       {},
       NO_PROBLEM},
      {"plant file saved",
       plant_file,
       given_none,
       {"--save"},
       {},
       "--save does not take a plant file yet"},
      {"plant file exported",
       plant_file,
       given_none,
       {"--export-plant", "--strict", "--set"},
       {{"heater.3.ttd=5", false}},
       NO_PROBLEM},
      {"plant file set by field",
       plant_file,
       given_none,
       {"--set"},
       {{"11=650", true}},
       "--set 11=650: a plant file's settings name keys"},
      {"screen file set by key",
       screen_file,
       given_none,
       {"--set"},
       {{"11=650", true}, {"boiler.temperature=1010", false}},
       "--set boiler.temperature=1010: hb.scr is a screen file"},
      {"export with a study",
       screen_file,
       given_none,
       {"--export-plant", "--sweep"},
       {},
       "--export-plant writes the plant of one run: not with a study"},
      {"compare with a diagram",
       screen_file,
       compare,
       {"--steam", "--diagram"},
       {},
       "--steam compare shows the plant as given with both property models; it does not take "
       "--diagram"},
      {"compare with a sweep",
       screen_file,
       compare,
       {"--steam", "--sweep"},
       {},
       "it does not take --sweep"},
      {"compare with json and a chart",
       screen_file,
       compare,
       {"--steam", "--json", "--ts-chart"},
       {},
       NO_PROBLEM},
      {"a chart with a study",
       screen_file,
       given_none,
       {"--search-chart", "--optimize", "--cases"},
       {},
       "the charts draw one balance: not with a study"},
      {"a diagram with a study",
       screen_file,
       given_none,
       {"--diagram", "--sweep"},
       {},
       "--diagram draws one balance: not with a study"},
      {"the JSON document with a study",
       plant_file,
       given_none,
       {"--json", "--sweep"},
       {},
       "--json excludes --sweep and --cases"},
      {"the saved screen file with a study",
       screen_file,
       given_none,
       {"--cases", "--save"},
       {},
       "--save excludes --sweep and --cases"},
      {"an optimized study",
       screen_file,
       given_none,
       {"--optimize", "--sweep", "--jobs"},
       {},
       NO_PROBLEM},
      {"a study's diagram of one case",
       screen_file,
       given_none,
       {"--diagram", "--sweep", "--diagram-case"},
       {},
       NO_PROBLEM},
      {"a case's diagram without a study",
       screen_file,
       given_none,
       {"--diagram", "--diagram-case"},
       {},
       "--diagram-case draws a case of a study: it needs --diagram OUT"},
      {"a case's diagram without the diagram",
       screen_file,
       given_none,
       {"--cases", "--diagram-case"},
       {},
       "--diagram-case draws a case of a study"},
  };
  for (const RequestCase& c : cases) {
    const std::optional<std::string> problem = request_problem(request_of(c));
    // Accepted rows need a branch of their own, since searching a message for an empty text
    // succeeds whatever the message says.
    if (std::string(c.problem).empty()) {
      EXPECT_FALSE(problem) << c.what << ": " << problem.value_or("");
    } else {
      // The assertion must be the fatal kind: it leaves the test when there is no message, before
      // the next line dereferences the optional. The rows after the failing one are then not run.
      ASSERT_TRUE(problem) << c.what;
      // A row may give just the part of the message that identifies the rule, so wording outside
      // that part can change without touching the table.
      EXPECT_NE(problem->find(c.problem), std::string::npos) << c.what << ": " << *problem;
    }
  }
}

// Compares the whole message, unlike the table above. An empty optional compares unequal to the
// text, so a missing error fails the test without being dereferenced.
TEST(RunRequest, AnExtraArgumentBesidesTheReportIsNamed) {
  RunRequest request;
  request.source = screen_file;
  request.file = "hb.scr";
  request.extra_argument = "other.scr";
  EXPECT_EQ(request_problem(request),
            "--report takes the screen file; the extra argument 'other.scr' is not wanted");
}

// Parses arguments that are expected to be valid. The program name goes first, as in a real argv,
// and the other pointers borrow from args, which must stay alive and unchanged during the call.
// Any error text fails the calling test but does not stop it, so callers still have to check that
// there is a batch run.
CommandLine parsed_command_line(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"heatbal"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  CommandLine parsed = parse_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
  EXPECT_EQ(err.str(), "");
  return parsed;
}

// Every option of the table that writes a file reaches the run's outputs with its file, in the
// order the run writes them (--save first), whatever the order of the command line.
TEST(RunRequest, EveryFileOfTheTableIsAnOutputInTheTablesOrder) {
  // Hides the enumerator of the same name inside this test. The path is built from the source
  // directory, so the test does not depend on the directory it is started in.
  const std::string screen_file = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";
  struct OutputsCase {
    std::vector<std::string> args;
    std::vector<std::string> roles;  // the outputs' options, in the order they are written
  };
  // Two command lines are needed because a study excludes the charts and the diagram of one
  // balance, so --sweep-chart cannot join the first. In the first, --save is typed last and must
  // still come out first; in the second, --output is typed before --sweep-chart and must come out
  // after it.
  const OutputsCase cases[] = {
      {{"--report", screen_file, "--export-plant", "p.toml", "--search-chart", "x.svg",
        "--optimize", "--hs-chart", "h.svg", "--ts-chart", "t.svg", "--diagram", "d.svg", "--save",
        "s.scr"},
       {"--save", "--diagram", "--ts-chart", "--hs-chart", "--search-chart", "--export-plant"}},
      {{"--report", screen_file, "--output", "w.xlsx", "--format", "xlsx", "--sweep-chart", "c.svg",
        "--sweep", "11=300:400:2"},
       {"--sweep-chart", "--output"}},
  };
  // Gathers the options seen over both command lines for the completeness check after the loop.
  std::vector<std::string> covered;
  for (const OutputsCase& c : cases) {
    const CommandLine parsed = parsed_command_line(c.args);
    // Stops before the outputs are read through an absent batch. The failure is labelled with the
    // first option after the report file, so a row needs at least three arguments.
    ASSERT_TRUE(parsed.batch) << c.args[2];
    std::vector<std::string> roles;
    for (const NamedFile& output : parsed.batch->outputs) {
      roles.push_back(output.role);
      // The file is the one given after the option.
      const auto given = std::find(c.args.begin(), c.args.end(), output.role);
      // Guards the next line, which reads the argument after the one found: for --save that is
      // s.scr.
      ASSERT_NE(given, c.args.end());
      EXPECT_EQ(output.path, *(given + 1)) << output.role;
    }
    // Comparing whole lists catches a wrong order as well as a missing, extra or repeated output.
    EXPECT_EQ(roles, c.roles);
    covered.insert(covered.end(), roles.begin(), roles.end());
  }
  // Walks the option table itself, so a new option that writes a file fails here until one of the
  // command lines above uses it.
  for (const OptionRule& rule : option_rules()) {
    if (rule.written != Written::file) continue;
    EXPECT_NE(std::find(covered.begin(), covered.end(), rule.name), covered.end()) << rule.name;
  }
  EXPECT_EQ(option_rule("--no-such-option"), nullptr);
}

// Arguments without the program name, and a part of the error text they must produce.
struct CommandCase {
  std::vector<std::string> args;
  const char* message;
};

TEST(RunRequest, TheCommandLineGivesTheTablesErrorsWithStatus2) {
  const CommandCase cases[] = {
      {{"--json"}, "--json needs --report FILE"},
      {{"--units", "si"}, "--units chooses the units of the diagram and the charts"},
      {{"--report", "hb.scr", "--steam", "compare", "--optimize"}, "it does not take --optimize"},
      {{"--report", "p.toml", "--save", "s.scr"}, "--save does not take a plant file yet"},
      {{"--report", "hb.scr", "--sweep", "11=1:2:2", "--ts-chart", "t.svg"},
       "the charts draw one balance: not with a study"},
      {{"--report", "hb.scr", "x.scr"}, "the extra argument 'x.scr' is not wanted"},
  };
  // The parsing is repeated here because the helper above expects an empty error stream, while
  // these command lines must fill it.
  for (const CommandCase& c : cases) {
    std::vector<const char*> argv{"heatbal"};
    for (const std::string& arg : c.args) argv.push_back(arg.c_str());
    std::ostringstream out, err;
    const CommandLine parsed =
        parse_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
    EXPECT_EQ(parsed.exit_status, 2) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace heatbal::app
