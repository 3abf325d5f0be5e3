// The batch mode's answers to data no plant can have: warnings on standard error and in the
// JSON document with status 0, --strict that turns them into an error, plant fields missing
// from a short form, and a read-back overflow that names its field.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_command.hpp"
#include "cli/batch_mode.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using nlohmann::json;

const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

using testing_support::BatchRun;

BatchRun run(const std::vector<std::string>& args) {
  return testing_support::run_batch_command(args);
}

// args is taken by value, so the caller's list stays as it was. Calls nest to fix the order:
// with(with(base, mode), settings) gives base, then mode, then settings.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Has to stand after SAMPLE_PLANT: strings at namespace scope in one source file are built in the
// order of their definitions, and the other order would read a string not yet constructed.
const std::string LEAD = "heatbal: " + SAMPLE_PLANT + ": ";
// Belongs to the setting 7=1.5. The plain, JSON and strict tests share it, so the wording must be
// the same in all three.
const std::string TURBINE_TEXT = "field 7 (turbine efficiency) is 1.5; expected 0 to 1";

// Field values from the random plants that pass every rule over the fields, but whose balance
// gives heater 2 a negative extraction flow (heater 1's drain brings it more heat than its
// feedwater takes up).
const std::vector<std::string> NEGATIVE_EXTRACTION_PLANT = {
    "--set", "1=703.686279",    "--set", "2=464.077026",     "--set", "3=187164.078",
    "--set", "4=0.0159776229",  "--set", "5=27.6929016",     "--set", "6=0.930295587",
    "--set", "7=0.766923308",   "--set", "8=0.975144506",    "--set", "9=4.43729544",
    "--set", "11=63.5901566",   "--set", "12=0.00274390168", "--set", "13=26.131485",
    "--set", "14=0.0018019327", "--set", "15=21.712326",     "--set", "16=0.00201135688",
    "--set", "17=6.64653349",   "--set", "18=0.0021120531",  "--set", "19=0"};
// The flow is computed from the settings above, so a change to one of them, or to the balance, can
// change this figure. Fields 10 and 20 are not set there and come from the sample plant. The state
// number in brackets is the one the JSON warning gives as "state".
const std::string NEGATIVE_EXTRACTION_TEXT =
    "extraction flow to heater 2 (state 2) is -378.20374 lb/h; expected more than 0";

TEST(BatchChecks, WarningsGoToStandardErrorAndTheReportStaysAsItIs) {
  const BatchRun plain = run({"--report", SAMPLE_PLANT, "--set", "7=1.5"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, LEAD + "warning: " + TURBINE_TEXT + "\n");
  EXPECT_EQ(plain.out.rfind("LOCATION", 0), 0u) << plain.out;

  // The same plant: its report does not depend on whether a rule holds.
  const BatchRun result = run(with({"--report", SAMPLE_PLANT}, NEGATIVE_EXTRACTION_PLANT));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, LEAD + "warning: " + NEGATIVE_EXTRACTION_TEXT + "\n");
  EXPECT_NE(result.out.find("Extr #2"), std::string::npos);
}

TEST(BatchChecks, JsonHoldsTheWarningsWithTheFieldOrStateTheyName) {
  const BatchRun sample = run({"--report", SAMPLE_PLANT, "--json"});
  ASSERT_EQ(sample.status, 0) << sample.err;
  // A missing key would give null here, which does not equal an empty array, so the key must be
  // there even when there is nothing to warn of.
  EXPECT_EQ(json::parse(sample.out)["warnings"], json::array());

  const BatchRun fields = run({"--report", SAMPLE_PLANT, "--json", "--set", "7=1.5"});
  ASSERT_EQ(fields.status, 0) << fields.err;
  EXPECT_EQ(fields.err, LEAD + "warning: " + TURBINE_TEXT + "\n");
  // TURBINE_TEXT is spliced into the JSON source between two raw strings, which works as long as
  // it holds no quote or backslash. Comparing parsed values leaves spacing out of the test.
  EXPECT_EQ(json::parse(fields.out)["warnings"],
            json::parse(R"([{"field": 7, "text": ")" + TURBINE_TEXT + R"("}])"));

  const BatchRun result =
      run(with({"--report", SAMPLE_PLANT, "--json", "--optimize"}, NEGATIVE_EXTRACTION_PLANT));
  ASSERT_EQ(result.status, 0) << result.err;
  const json warnings = json::parse(result.out)["warnings"];
  ASSERT_GE(warnings.size(), 1u) << warnings;
  EXPECT_EQ(warnings[0],
            json::parse(R"({"state": 2, "text": ")" + NEGATIVE_EXTRACTION_TEXT + R"("})"));
  // A warning that the first balance and the optimizer's final one share is given once.
  std::vector<std::string> texts;
  for (const json& warning : warnings) texts.push_back(warning["text"]);
  // adjacent_find compares neighbours only, so sorting must first bring equal texts together; the
  // end iterator then means that no text occurs twice.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());
}

TEST(BatchChecks, StrictMakesAnyWarningAnErrorWithoutOutput) {
  struct Case {
    const char* name;
    std::vector<std::string> settings;
    std::string text;
  };
  const Case cases[] = {
      {"a rule over the fields", {"--set", "7=1.5"}, TURBINE_TEXT},
      {"a rule over the result", NEGATIVE_EXTRACTION_PLANT, NEGATIVE_EXTRACTION_TEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One round without and one with --optimize. Both expect the same single error line, so the
    // optimizer must not add a second one.
    for (const std::vector<std::string>& mode :
         {std::vector<std::string>{}, std::vector<std::string>{"--optimize"}}) {
      const BatchRun strict =
          run(with(with({"--report", SAMPLE_PLANT, "--strict"}, mode), c.settings));
      EXPECT_EQ(strict.status, 1);
      EXPECT_EQ(strict.out, "");
      EXPECT_EQ(strict.err, LEAD + "error: " + c.text + "\n");
    }
    const BatchRun json_run =
        run(with({"--report", SAMPLE_PLANT, "--strict", "--json"}, c.settings));
    EXPECT_EQ(json_run.status, 1);
    EXPECT_EQ(json_run.out, "");
    const std::string first = LEAD + "error: " + c.text + "\n";
    // The readable line comes first, the JSON object after it. ASSERT stops the test here because
    // the substr and parse below throw when the text is too short or is not JSON.
    ASSERT_EQ(json_run.err.rfind(first, 0), 0u) << json_run.err;
    const json object = json::parse(json_run.err.substr(first.size()));
    EXPECT_EQ(object["file"], SAMPLE_PLANT);
    EXPECT_EQ(object["error"], "a plausibility rule does not hold (--strict)");
    EXPECT_EQ(object["warnings"][0]["text"], c.text);
  }
  // Without a warning --strict changes nothing.
  EXPECT_EQ(run({"--report", SAMPLE_PLANT, "--strict", "--optimize"}).out,
            run({"--report", SAMPLE_PLANT, "--optimize"}).out);
}

// content grows by one line a round and the file is written anew from it. With fields = 3 it holds
// A to C, so field 4 is the first one missing and names[3], "boiler blowdown", is expected; with
// fields = 0 only the heading is there and field 1 is named. Round 9 has the complete form, and
// names[9] would lie past the end.
TEST(BatchChecks, AFormWithoutOneOfFields1To9IsAnErrorNamingIt) {
  const testing_support::TempDirectory scratch;
  const char* lines[] = {"A: 1000", "B: 1450", "C: 480000", "D: .01", "E: 60",
                         "F: .88",  "G: .86",  "H: .985",   "I: 1.5"};
  const char* names[] = {
      "boiler outlet temperature", "boiler outlet pressure", "main steam flow",
      "boiler blowdown",           "pressure drop",          "boiler efficiency",
      "turbine efficiency",        "generator efficiency",   "condenser pressure"};
  std::string content = "SHORT FORM\r\n";
  for (int fields = 0; fields <= 9; ++fields) {
    SCOPED_TRACE(fields);
    if (fields > 0) content += std::string(lines[fields - 1]) + "\r\n";
    const std::string file = scratch.write_file("short.scr", content).string();
    const BatchRun batch = run({"--report", file});
    if (fields < 9) {
      EXPECT_EQ(batch.status, 1);
      EXPECT_EQ(batch.out, "");
      EXPECT_EQ(batch.err, "heatbal: " + file + ": field " + std::to_string(fields + 1) + " (" +
                               names[fields] + ") is missing from the form\n");
    } else {
      // Fields 10 to 20 read as 0: no heater, no leak-off, no reheat, no limit.
      EXPECT_EQ(batch.status, 0) << batch.err;
      EXPECT_EQ(batch.err, "");
      // Computed from the nine values in lines, so changing one of them can change this figure
      // too.
      EXPECT_NE(batch.out.find("GENERATOR OUTPUT(kwe)     71286"), std::string::npos) << batch.out;
    }
  }
}

TEST(BatchChecks, AReadBackOverflowNamesItsField) {
  const testing_support::TempDirectory scratch;
  std::string content = testing_support::read_whole_file(SAMPLE_PLANT);
  // 1E39 lies beyond the largest single-precision number, about 3.4E38. The sample has to contain
  // 480000: replace throws when find gives npos.
  content.replace(content.find("480000"), 6, "1E39");
  const std::string file = scratch.write_file("overflow.scr", content).string();
  const BatchRun batch = run({"--report", file});
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.out, "");
  EXPECT_EQ(batch.err, "heatbal: " + file +
                           ": Overflow in module FORM     at address 0003:0005: field 3 (main "
                           "steam flow) is beyond the single-precision range\n");
}

TEST(BatchChecks, AFileNameIsShownWithItsControlCharactersEscaped) {
  // A hex escape ends at the first character that is not a hex digit, here '[' and '.', so the
  // name holds the bytes 1B and 07. The test counts on there being no file of this name, so that
  // the error shows it.
  const std::string name = "plant\x1b[2J\x07.scr";
  const BatchRun batch = run({"--report", name, "--json"});
  EXPECT_EQ(batch.status, 1);
  const std::string line =
      "heatbal: plant\\x1B[2J\\x07.scr: File not found in module FORM     at "
      "address 0003:0001\n";
  ASSERT_EQ(batch.err.rfind(line, 0), 0u) << batch.err;
  // The JSON line names it as JSON escapes it, exactly.
  EXPECT_EQ(json::parse(batch.err.substr(line.size()))["file"], name);
  // Covers the JSON line as well: the byte must be escaped there too, although parsing gives it
  // back.
  EXPECT_EQ(batch.err.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace heatbal
