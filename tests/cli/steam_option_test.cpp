// --steam fits|if97|compare: the fits' outputs as they were, the IF97 balance's report pages,
// JSON and optimizer, the side-by-side comparison with one model failing, and the usage errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_mode.hpp"
#include "cli/batch_options.hpp"
#include "form/screen_file.hpp"
#include "heatbal/document/pass_documents.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/results_report.hpp"
#include "heatbal/screen_form.hpp"
#include "if97_cycle/if97_balance.hpp"
#include "if97_cycle/if97_optimizer.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using nlohmann::json;

const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

struct BatchRun {
  int status;
  std::string out;
  std::string err;
};

// The batch mode on the sample plant with the arguments after "--report hb.scr".
BatchRun run_sample(const std::vector<std::string>& args) {
  // The pointers refer to strings owned by `SAMPLE_PLANT` and `args`, which outlive the call. No
  // null pointer ends the list, so its length is carried by the count passed to `run_batch`.
  std::vector<const char*> argv{"heatbal", "--report", SAMPLE_PLANT.c_str()};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const int status = run_batch(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

// A line end at the close of the text does not add an empty last line, and empty text gives no
// lines. That is why tests check the size before they use an index or `back()`.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// N separators give N + 1 parts, including empty ones: "\f\nA\f\nB" split at "\f\n" gives "", "A"
// and "B". The separator must not be empty, or `start` would never advance.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos;) {
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The sample plant's field values, with --set's changes applied as the batch mode applies
// them.
ScreenForm sample_form(const std::vector<FieldSetting>& settings = {}) {
  // The file is read first and the settings are applied over it, so a set value wins over the
  // file's number.
  ScreenForm form = read_screen_form(read_screen_file_bytes(SAMPLE_PLANT));
  apply_field_settings(form, settings);
  return form;
}

// The report page as the batch mode prints it: the screen rows and a line end after each.
std::string page_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& row : screen_width_rows(lines)) text += row + '\n';
  return text;
}

TEST(SteamOption, FitsIsTheDefaultAndPrintsWhatItPrintedBefore) {
  // The golden files guard the default; --steam fits must be the default to the byte.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--optimize"}, {"--json"}, {"--optimize", "--json"}}) {
    // `options` stays as it is for the plain run; only the copy gets --steam fits, so the two runs
    // differ in nothing else.
    std::vector<std::string> with_fits = options;
    with_fits.insert(with_fits.end(), {"--steam", "fits"});
    const BatchRun plain = run_sample(options);
    const BatchRun fits = run_sample(with_fits);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(fits.status, 0);
    EXPECT_EQ(fits.out, plain.out);
  }
  EXPECT_EQ(json::parse(run_sample({"--json"}).out)["steam_model"], "fits");
}

TEST(SteamOption, If97ReportIsTheIf97BalancesReportAndTheModelLine) {
  const BatchRun result = run_sample({"--steam", "if97"});
  ASSERT_EQ(result.status, 0) << result.err;
  const If97Balance balance = run_heat_balance_if97(sample_form().field_value);
  // The model line is spelled out here, while the optimizer test below uses
  // `IF97_PROPERTIES_LINE`. A change of the printed wording therefore shows up in this test.
  EXPECT_EQ(result.out, page_text(results_report_lines(document::document_of(balance))) +
                            "Steam properties: IAPWS-IF97\n");
}

TEST(SteamOption, EveryIf97OptimizerPageEndsWithTheModelLine) {
  const BatchRun result = run_sample({"--steam", "if97", "--optimize"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> pages = split(result.out, "\f\n");
  If97Balance plant = run_heat_balance_if97(sample_form().field_value);
  // Copied before `plant` goes to the optimizer, so that the first page is compared with the
  // balance of the plant as given.
  const If97Balance first = plant;
  const If97OptimizerResult optimized = optimize_extraction_pressures(plant);
  // Nothing before the first separator; the first report, one per pass and the final one.
  ASSERT_EQ(pages.size(), static_cast<std::size_t>(optimized.passes) + 3);
  EXPECT_EQ(pages.front(), "");
  EXPECT_EQ(pages[1], page_text(results_report_lines(document::document_of(first))) +
                          IF97_PROPERTIES_LINE + "\n");
  // Index 2 holds pass 1, hence `page - 1` in the expected text. The last index is left out
  // because it is the final report, which is compared below.
  for (std::size_t page = 2; page < pages.size() - 1; ++page) {
    const std::vector<std::string> lines = lines_of(pages[page]);
    // Must stop the test here: with fewer than two lines, the unsigned `lines.size() - 2` would
    // wrap round to a huge index.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Pass # " + std::to_string(page - 1)) << page;
    EXPECT_EQ(lines.back(), IF97_PROPERTIES_LINE) << page;
  }
  EXPECT_EQ(pages.back(),
            page_text(results_report_lines(document::document_of(optimized.final_balance))) +
                IF97_PROPERTIES_LINE + "\n");
}

// Every number of the IF97 document reads back to the balance's own double.
TEST(SteamOption, If97JsonHoldsTheBalancesDoublesAndNamesTheModel) {
  const BatchRun result = run_sample({"--steam", "if97", "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  EXPECT_EQ(document["steam_model"], "IAPWS-IF97");
  const If97Balance b = run_heat_balance_if97(sample_form().field_value);
  const json& balance = document["balance"];
  // The doubles are compared without a tolerance, so a document that rounded its numbers, even in
  // the last digit, would fail.
  EXPECT_EQ(balance["gross_heat_rate"].get<double>(), b.gross_heat_rate);
  EXPECT_EQ(balance["generator_output"].get<double>(), b.generator_output);
  EXPECT_EQ(balance["boiler_heat_input"].get<double>(), b.boiler_heat_input);
  EXPECT_EQ(balance["flash_fraction"].get<double>(), b.flash_fraction);
  // The sample plant has a blowdown, so there is a value to dereference. For a plant without a
  // drum the document holds null here, as the next test shows.
  EXPECT_EQ(balance["blowdown_return_enthalpy"].get<double>(), *b.blowdown_return_enthalpy);
  // The JSON arrays use the same index as the balance's own arrays, so a state number can be
  // looked up in both without an offset.
  for (int state : {1, 6, 11, 16, 17, 20, 25}) {
    EXPECT_EQ(balance["state_enthalpy"][state].get<double>(), b.state_enthalpy[state]) << state;
  }
  for (int state : {21, 25}) {
    EXPECT_EQ(balance["state_quality"][state].get<double>(), b.state_quality[state]) << state;
    EXPECT_EQ(balance["section_power"][state].get<double>(), b.section_power[state]) << state;
  }
  // The shortest text that reads back to the double: as the JSON library writes it.
  for (const char* key : {"gross_heat_rate", "generator_output", "flash_fraction"}) {
    // `dump()` gives the library's shortest text that reads back to the same double. The searched
    // text includes the key before it and ",\n" after it, so a number with extra digits does not
    // match. It also means that these keys cannot stand last in their object.
    const std::string shortest = balance[key].dump();
    EXPECT_NE(result.out.find('"' + std::string(key) + "\": " + shortest + ",\n"),
              std::string::npos)
        << key << " " << shortest;
  }
}

// 1.07 times 3500 is 3745 psia, above the critical 3200.11 psia. Setting field 4, the blowdown, to
// 0 is what lets the run succeed; a blowdown at such a pressure ends in the error tested further
// down.
TEST(SteamOption, If97JsonHasNoBlowdownEnthalpiesWithoutADrum) {
  // A once-through supercritical unit: no blowdown, no saturated liquid at 1.07 times 3500 psia.
  const BatchRun result = run_sample({"--steam", "if97", "--json", "--set", "2=3500", "--set",
                                      "4=0", "--set", "11=1000", "--set", "13=600"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json balance = json::parse(result.out)["balance"];
  EXPECT_TRUE(balance["state_enthalpy"][16].is_null());
  EXPECT_TRUE(balance["blowdown_return_enthalpy"].is_null());
  EXPECT_EQ(balance["flash_fraction"], 0);
  // The nulls must stay limited to what depends on saturated liquid: the neighbouring state's
  // enthalpy and state 16's own flow are still numbers.
  EXPECT_TRUE(balance["state_enthalpy"][15].is_number());
  EXPECT_TRUE(balance["state_flow"][16].is_number());
}

TEST(SteamOption, If97OptimizerJsonIsTheIf97Search) {
  const BatchRun result = run_sample({"--steam", "if97", "--optimize", "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json optimizer = json::parse(result.out)["optimizer"];
  If97Balance plant = run_heat_balance_if97(sample_form().field_value);
  // Repeats the search directly on the same starting balance. The JSON must agree with it pass by
  // pass, which needs the search to give the same doubles on each run.
  const If97OptimizerResult optimized = optimize_extraction_pressures(plant);
  EXPECT_EQ(optimizer["passes"], optimized.passes);
  EXPECT_EQ(optimizer["settled"], optimized.settled);
  // The sizes must agree before the loop below indexes both lists.
  ASSERT_EQ(optimizer["pass_heat_rate"].size(), optimized.pass_heat_rate.size());
  for (std::size_t k = 0; k < optimized.pass_heat_rate.size(); ++k) {
    EXPECT_EQ(optimizer["pass_heat_rate"][k].get<double>(), optimized.pass_heat_rate[k]);
  }
  EXPECT_EQ(optimizer["balance"]["gross_heat_rate"].get<double>(),
            optimized.final_balance.gross_heat_rate);
}

TEST(SteamOption, If97FailureIsARunTimeErrorNamingItsCause) {
  // 1.07 times 3000 psia is above the critical pressure: a drum blowdown cannot be.
  const BatchRun result = run_sample({"--steam", "if97", "--set", "2=3000"});
  EXPECT_EQ(result.status, EXIT_RUN_TIME_ERROR);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "heatbal: " + SAMPLE_PLANT +
                            ": IF97 cycle: field 4 (blowdown) needs a drum: the blowdown pressure "
                            "3210 psia (1.07 times field 2) is above the critical pressure "
                            "3200.11 psia\n");
}

TEST(SteamOption, If97ResultsAreCheckedAsTheFitsAre) {
  // Numbers no float holds end the run with their cause; the result rules warn, and --strict
  // turns their warnings into a failure, as for the fits.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    // Each entry is looked for as a part of standard error, in any order, so other messages may
    // stand beside it.
    std::vector<std::string> messages;  // each on standard error
  };
  // The tiny efficiency is still above zero in single precision, so the division goes through and
  // gives about 6.6e48. A double holds that, but it is past the single precision limit of
  // 3.40282e+38. Setting field 13 to 379 puts heater 2 just 1 psi below heater 1's 380, which
  // turns the extraction flow to heater 1 negative; that is a warning with status 0, or an error
  // under --strict.
  const Case cases[] = {
      {"tiny generator efficiency",
       {"--set", "8=1e-45"},
       EXIT_RUN_TIME_ERROR,
       {": IF97 cycle: the gross heat rate is 6.57022e+48 Btu/kWh: a result must be a finite "
        "number within single precision (magnitude at most 3.40282e+38)\n"}},
      {"huge blowdown",
       {"--set", "4=3.4e38"},
       EXIT_RUN_TIME_ERROR,
       {"lb/h: a result must be a finite number within single precision"}},
      {"huge blowdown as JSON", {"--set", "4=3.4e38", "--json"}, EXIT_RUN_TIME_ERROR, {"lb/h"}},
      {"compressing section",
       {"--set", "13=20"},
       0,
       {"warning: extraction flow to heater 2 (state 2) is -32708.227 lb/h; expected more than 0",
        "warning: power of the section to extraction 3 (state 23) is -21024.555 kW; expected more "
        "than 0"}},
      {"negative extraction, strict",
       {"--set", "13=379", "--strict"},
       EXIT_RUN_TIME_ERROR,
       {"error: extraction flow to heater 1 (state 1) is -404.59924 lb/h; expected more than 0"}},
      {"optimizer's last balance is checked too",
       {"--set", "13=379", "--optimize"},
       0,
       {"warning: extraction flow to heater 1 (state 1) is -404.59924 lb/h"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--steam", "if97"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const BatchRun result = run_sample(args);
    EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.err;
    // A failed run must leave standard output empty, also when only --strict made it fail, so that
    // no partial report reaches a reader or a script.
    if (c.status != 0) {
      EXPECT_EQ(result.out, "") << c.name;
    }
    for (const std::string& message : c.messages) {
      EXPECT_NE(result.err.find(message), std::string::npos) << c.name << "\n" << result.err;
    }
  }
  // The sample plant itself passes every rule.
  const BatchRun sample = run_sample({"--steam", "if97", "--strict"});
  EXPECT_EQ(sample.status, 0) << sample.err;
  EXPECT_EQ(sample.err, "");
}

TEST(SteamOption, CompareJsonHoldsEachModelsDocument) {
  const BatchRun result = run_sample({"--steam", "compare", "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  // With exactly two keys, and each half equal to the whole document of a separate run, the
  // comparison can neither add to nor leave out anything of a model's own output.
  ASSERT_EQ(document.size(), 2u);
  EXPECT_EQ(document["fits"], json::parse(run_sample({"--json"}).out));
  EXPECT_EQ(document["if97"], json::parse(run_sample({"--steam", "if97", "--json"}).out));
}

// One case in which a single model fails. The table and the JSON document name the models
// differently, so both names are kept: the table's "IAPWS-IF97" is "if97" in the document.
struct OneModelFails {
  const char* name;
  std::vector<std::string> settings;
  const char* failing_model;  // as the table names it
  const char* failing_key;    // in the JSON document
  const char* working_key;
  // Empty when the fits are the working model, since they are the default and need no --steam
  // option.
  std::vector<std::string> working_run;  // the options whose --json document is the other half
};

// Lets GoogleTest print the case by its name instead of the raw bytes of the struct.
void PrintTo(const OneModelFails& c, std::ostream* os) {
  *os << c.name;
}

class CompareWithOneModelFailing : public ::testing::TestWithParam<OneModelFails> {};

// Heater 2 at 20 psia puts the reheater at 19 psia, whose expansion the fits cannot follow;
// main steam at 3000 psia has a blowdown pressure above the critical pressure, where IF97 has
// no saturated liquid for a drum.
INSTANTIATE_TEST_SUITE_P(
    SteamOption, CompareWithOneModelFailing,
    ::testing::Values(
        OneModelFails{"fits_fail", {"--set", "13=20"}, "fits", "fits", "if97", {"--steam", "if97"}},
        OneModelFails{"if97_fails", {"--set", "2=3000"}, "IAPWS-IF97", "if97", "fits", {}}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST_P(CompareWithOneModelFailing, TableShowsTheErrorAndTheOtherModel) {
  std::vector<std::string> args{"--steam", "compare"};
  args.insert(args.end(), GetParam().settings.begin(), GetParam().settings.end());
  const BatchRun result = run_sample(args);
  // One failing model does not fail the comparison: the status stays 0 as long as the other model
  // has results.
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_GE(lines.size(), 2u);
  // A result of 0 from `find` means that the line begins with this text; the error takes the place
  // right after the first line.
  EXPECT_EQ(lines[1].find(std::string(GetParam().failing_model) + " failed: "), 0u) << lines[1];
  // The other model's totals are there, with no difference beside them.
  bool heat_rate_row = false;
  for (const std::string& line : lines) {
    // The width limit is checked on every line, because an error message of a model could
    // otherwise run past the 80 columns of the screen.
    EXPECT_LE(line.size(), 80u) << line;
    if (line.starts_with("Gross heat rate, Btu/kWh")) {
      heat_rate_row = true;
      // Counts the numbers of the row by their decimal points, as the row's label has none. With
      // both models working there would be further numbers beside the first; here exactly one may
      // be left.
      const std::size_t numbers = std::count(line.begin(), line.end(), '.');
      EXPECT_EQ(numbers, 1u) << line;
    }
  }
  // Without this flag the test would pass even if the row were absent, since the loop would then
  // have checked nothing but line widths.
  EXPECT_TRUE(heat_rate_row);
}

TEST_P(CompareWithOneModelFailing, JsonHalfOfTheFailingModelIsItsError) {
  std::vector<std::string> args{"--steam", "compare", "--json"};
  args.insert(args.end(), GetParam().settings.begin(), GetParam().settings.end());
  const BatchRun result = run_sample(args);
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  const json& failed = document[GetParam().failing_key];
  // The error must be the only entry, so that no half-computed results of the failing model appear
  // beside it.
  ASSERT_EQ(failed.size(), 1u) << failed;
  ASSERT_TRUE(failed["error"].is_string());

  // Runs the working model by itself with the same settings. Its document must equal the working
  // half, which shows that the other model's failure does not disturb it.
  std::vector<std::string> alone = GetParam().working_run;
  alone.push_back("--json");
  alone.insert(alone.end(), GetParam().settings.begin(), GetParam().settings.end());
  EXPECT_EQ(document[GetParam().working_key], json::parse(run_sample(alone).out));

  // The error is the one the failing model's own run reports.
  std::vector<std::string> failing_alone = GetParam().settings;
  // Only IF97 has to be asked for; without the option the run already uses the fits.
  if (std::string(GetParam().failing_key) == "if97") {
    failing_alone.insert(failing_alone.end(), {"--steam", "if97"});
  }
  const BatchRun failing_run = run_sample(failing_alone);
  // The model's own run puts the program and file names before the cause, so the JSON text is
  // searched for after a ": " and not compared with the whole message.
  EXPECT_NE(failing_run.err.find(": " + failed["error"].get<std::string>()), std::string::npos)
      << failing_run.err;
}

TEST(SteamOption, CompareFailsWhenBothModelsFail) {
  // Field 8 is the generator efficiency, and both models divide by it, so zero makes each fail
  // with its own message.
  const BatchRun result = run_sample({"--steam", "compare", "--set", "8=0"});
  EXPECT_EQ(result.status, EXIT_RUN_TIME_ERROR);
  EXPECT_EQ(result.out, "");
  const std::vector<std::string> err = lines_of(result.err);
  // Stops the test before `back()` is called on an empty list.
  ASSERT_FALSE(err.empty());
  // Both causes must stand on the same last line, the fits' first and the IF97 one after a
  // semicolon, so that neither failure hides the other.
  EXPECT_NE(err.back().find(": fits: Division by zero in module BALANCE  at address 0005:0113"),
            std::string::npos)
      << err.back();
  EXPECT_NE(err.back().find("; IAPWS-IF97: IF97 cycle: the gross heat rate (generator output): "
                            "division by zero"),
            std::string::npos)
      << err.back();
}

TEST(SteamOption, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* message;  // the first line on standard error
  };
  const std::string report = SAMPLE_PLANT;
  // The model names are case-sensitive, so "IF97" is refused. The last case leaves out --report to
  // show that --steam alone is not enough.
  const Case cases[] = {
      {{"--report", report, "--steam", "compare", "--optimize"},
       "--steam compare shows the plant as given with both property models; it does not take "
       "--optimize"},
      {{"--report", report, "--steam", "compare", "--diagram", "out.png"},
       "--steam compare shows the plant as given with both property models; it does not take "
       "--diagram"},
      {{"--report", report, "--steam", "IF97"}, "--steam: expected fits|if97|compare, got 'IF97'"},
      {{"--steam", "if97"}, "--steam needs --report FILE"},
  };
  for (const Case& c : cases) {
    // The arguments are built here and not by `run_sample`, because that function always puts
    // --report first and one case must do without it.
    std::vector<const char*> argv{"heatbal"};
    for (const auto& arg : c.args) argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_batch(static_cast<int>(argv.size()), argv.data(), out, err), EXIT_USAGE_ERROR)
        << c.message;
    EXPECT_EQ(out.str(), "");
    // Only the first line has to match exactly; further lines may follow it on standard error.
    EXPECT_EQ(lines_of(err.str()).front(), c.message);
  }
}

}  // namespace
}  // namespace heatbal
