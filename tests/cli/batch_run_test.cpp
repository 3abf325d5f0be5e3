/*
 * Runs the batch command inside the test process and compares its standard output, error text and
 * exit status with what the interactive code gives for the same plant file. The expected side
 * comes from InteractiveRun, which drives the form, the calculation and the report on a scripted
 * keyboard, or from a second batch run with other arguments. Reports are compared as text; JSON is
 * parsed and its numbers are mostly compared by bit pattern in single precision. Plant files that
 * a test alters are written to the fixture's scratch directory. Exit status 0 stands for a
 * finished run, 1 for a run-time error and 2 for a usage error.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_json.hpp"
#include "cli/batch_command.hpp"
#include "cli/batch_mode.hpp"
#include "cli/batch_options.hpp"
#include "console/console.hpp"
#include "driver/dialogue.hpp"
#include "driver/optimizer_dialogue.hpp"
#include "driver/program.hpp"
#include "form/form_operations.hpp"
#include "heatbal/document/pass_documents.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/results_report.hpp"
#include "heatbal/run_time_error.hpp"
#include "support/scripted_keys.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using nlohmann::json;

// The error tests build their expected messages from this same string, because the batch run names
// the file exactly as it was given on the command line.
const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

using testing_support::BatchRun;

BatchRun run(const std::vector<std::string>& args) {
  return testing_support::run_batch_command(args);
}

std::string read_file(const std::string& path) {
  return testing_support::read_whole_file(path);
}

// The screen file with the text after the colon of `field` replaced up to the line end.
std::string with_field_text(std::string content, int field, const std::string& text) {
  // Starting at npos makes the first search begin at 0, since npos + 1 wraps round. Field 11 is
  // thus the text after the eleventh colon; the content must have at least `field` colons, or the
  // search wraps and starts again from the top.
  std::size_t colon = std::string::npos;
  for (int k = 0; k < field; ++k) colon = content.find(':', colon + 1);
  const std::size_t line_end = content.find_first_of("\r\n", colon);
  // In "A: 1\r\n" the colon is at 1 and the line end at 4, so 4 - 1 - 1 = 2 characters, " 1", are
  // replaced. On a last line without a line end the count is huge and replace stops at the end of
  // the content.
  return content.replace(colon + 1, line_end - colon - 1, text);
}

// Empty parts are kept, so text that ends with the separator gives an empty last part: "a\nb\n"
// splits into "a", "b" and "". The line counts in the tests below include that part. The separator
// must not be empty, or the search would stay in one place.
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

// Comparing patterns is stricter than comparing floats: 0.0f == -0.0f holds, but their bits
// differ.
std::uint32_t bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// A JSON number read back as a double and rounded to single precision.
float as_float(const json& number) {
  // A float widened to double and rounded back is unchanged, so this loses nothing the program
  // stored. A JSON null makes get throw, which is why table entries that may be null are tested
  // with is_null first.
  return static_cast<float>(number.get<double>());
}

// The interactive path on a scripted keyboard: load, Esc and a key in the editor, the
// calculation and the results report.
struct InteractiveRun {
  // The order of these three members matters: members are initialized in the order of their
  // declaration, the console is built on the keys and the program on the console.
  ScriptedKeys keys;
  Console console{keys};
  Program program{console};

  explicit InteractiveRun(const std::string& file) {
    // The keys are queued before anything runs, as the editor takes them from the script and not
    // from a person typing.
    keys.esc().key("x");
    load_screen_file(console, program.form, file);
    edit_fields(console, program.form);
    // Without this the form and the editor's messages could still stand in the rows that
    // report_lines reads.
    console.clear_screen();
    // The plant gets its inputs from the form only now, after the editor has finished with the
    // field values, and the balance is then calculated from them.
    load_plant_inputs(program.form.field_value, program.plant);
    run_heat_balance(program.plant, program.context);
    show_results_report(console, program.plant);
  }

  // Builds the text in the shape of the batch output: rows 1 to last_row without trailing blanks,
  // each ended by a newline, so the two can be compared as whole strings.
  std::string report_lines(int last_row) const {
    std::string lines;
    for (int row = 1; row <= last_row; ++row) lines += console.screen().trimmed_row(row) + '\n';
    return lines;
  }
};

// GoogleTest makes a new fixture object for each test, so the files one test writes are not seen
// by the next.
class BatchRunTest : public ::testing::Test {
 protected:
  std::string write_plant(const std::string& name, const std::string& content) const {
    return scratch_.write_file(name, content).string();
  }

  testing_support::TempDirectory scratch_;
};

TEST_F(BatchRunTest, ReportIsTheInteractiveReportLineForLine) {
  const BatchRun batch = run({"--report", SAMPLE_PLANT});
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.err, "");
  EXPECT_EQ(batch.out, InteractiveRun(SAMPLE_PLANT).report_lines(16));
  EXPECT_EQ(split(batch.out, "\n").size(), 17u);  // 16 lines, each ended
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // same idiom is used in the other tests here.
  EXPECT_EQ(batch.out.rfind("LOCATION", 0), 0u);
  // The report is plain text: no escape character, and so no terminal control sequence, may reach
  // the output.
  EXPECT_EQ(batch.out.find('\x1b'), std::string::npos);
}

TEST_F(BatchRunTest, ReportIsWhatTheDialogueLeavesOnTheScreen) {
  // The whole interactive program: file prompt, Esc and a key, and No to both questions.
  ScriptedKeys keys;
  keys.type(SAMPLE_PLANT + "\r").esc().key("x").type("N\rN\r");
  Console console(keys);
  Program program(console);
  ASSERT_EQ(run_dialogue(program), 0);
  std::string shown;
  // Both questions come after the report, so this also shows that asking them leaves its 16 rows
  // as they were.
  for (int row = 1; row <= 16; ++row) shown += console.screen().trimmed_row(row) + '\n';
  EXPECT_EQ(run({"--report", SAMPLE_PLANT}).out, shown);
}

TEST_F(BatchRunTest, SetGivesTheReportOfAFileWithThatFieldValue) {
  const std::string sample = read_file(SAMPLE_PLANT);
  // The file gets leading blanks before the number and the option has none; both must lead to the
  // same value.
  const std::string edited = write_plant("edited.scr", with_field_text(sample, 11, "  650"));

  const BatchRun set = run({"--report", SAMPLE_PLANT, "--set", "11=650"});
  const BatchRun file = run({"--report", edited});
  const BatchRun plain = run({"--report", SAMPLE_PLANT});
  ASSERT_EQ(set.status, 0) << set.err;
  ASSERT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(set.out, file.out);
  // Guards the comparison above: if both runs ignored the change, their reports would be equal
  // too.
  EXPECT_NE(set.out, plain.out);
}

TEST_F(BatchRunTest, SetChangesExactlyTheFieldItNames) {
  // The run without --set is the baseline for the 18 fields that are not named in the second run.
  const json plain = json::parse(run({"--report", SAMPLE_PLANT, "--json"}).out);
  const BatchRun set = run(
      {"--report", SAMPLE_PLANT, "--json", "--set", "13=150", "--set", "7=.8", "--set", "7=.9"});
  ASSERT_EQ(set.status, 0) << set.err;
  const json fields = json::parse(set.out)["fields"];
  for (int field = 1; field <= 20; ++field) {
    // Fields are numbered from 1 and the JSON array from 0, so field 13 is at index 12.
    const float value = as_float(fields[field - 1]);
    if (field == 13) {
      EXPECT_EQ(value, 150.0f);
    } else if (field == 7) {
      EXPECT_EQ(bits(value), bits(0.9f));  // the last setting of a field wins
    } else {
      EXPECT_EQ(bits(value), bits(as_float(plain["fields"][field - 1]))) << "field " << field;
    }
  }
}

TEST_F(BatchRunTest, SetValueIsWhatTheReadBackGivesForTheSameText) {
  // A one-field form on a scratch screen: the text stands right of the colon, as in a form.
  for (const char* text :
       {"650", " 1 2", "1,5", "-.5", "1E", "2.5D-3", "abc", "", "1.2.3", "3.4028234E+38",
        "3.4028235E+38", "3.4028236E+38", "1E+39", "-1E+39", "1E-50"}) {
    ScriptedKeys keys;
    Console console(keys);
    ScreenForm form;
    form.field_count = 1;
    form.field_row[1] = 1;
    form.field_col[1] = 1;
    console.write_text(std::string(":") + text, false);

    // Both ways of reading may reject the text, so each overflow is recorded instead of ending the
    // test. The texts around 3.4028235E+38 lie at the largest single-precision number, where the
    // two must agree on which side overflows.
    bool read_back_overflow = false;
    try {
      read_back_fields(console, form);
    } catch (const RunTimeError& error) {
      read_back_overflow = std::string(error.what()) == MSG_OVERFLOW;
    }
    bool set_overflow = false;
    float set_value = 0;
    try {
      set_value = read_back_value(text);
    } catch (const RunTimeError& error) {
      set_overflow = std::string(error.what()) == MSG_OVERFLOW;
    }
    EXPECT_EQ(set_overflow, read_back_overflow) << '"' << text << '"';
    // After an overflow there is no value to compare: set_value still has its initial 0.
    if (!read_back_overflow) {
      EXPECT_EQ(bits(set_value), bits(form.field_value[1])) << text;
    }
  }
}

// 1E+39 is above the single-precision limit of about 3.4E+38. The text parses as an option, so
// this is a run-time error with status 1 and not a usage error, and the message names the field
// that was set.
TEST_F(BatchRunTest, SetValueBeyondSinglePrecisionIsAnOverflow) {
  const BatchRun batch = run({"--report", SAMPLE_PLANT, "--set", "3=1E+39"});
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.out, "");
  EXPECT_EQ(batch.err, "heatbal: " + SAMPLE_PLANT +
                           ": Overflow in module DRIVER   at address 0001:0B01: --set of field 3 "
                           "(main steam flow) is beyond the single-precision range\n");
}

TEST_F(BatchRunTest, SetOfAFieldTheFileDoesNotHaveIsAUsageError) {
  const std::string small = write_plant("small.scr", "A: 1\r\nB: 2\r\n");
  // Each case asks for the first number past the end: the sample has 20 fields, the small file
  // two, one for each colon.
  for (const auto& args : {std::vector<std::string>{"--report", SAMPLE_PLANT, "--set", "21=1"},
                           std::vector<std::string>{"--report", small, "--set", "3=1"}}) {
    const BatchRun batch = run(args);
    EXPECT_EQ(batch.status, 2) << args[1];
    EXPECT_EQ(batch.out, "");
    EXPECT_NE(batch.err.find("is not a field of"), std::string::npos) << batch.err;
  }
  // Field 2 exists in the small file, so the run gets past the check of --set and fails later,
  // with status 1 instead of 2.
  EXPECT_EQ(run({"--report", small, "--set", "2=5"}).status, 1);  // a field, but no plant
}

TEST_F(BatchRunTest, FieldsAreReadBackAfterTheEditorWroteItsMessages) {
  // Field 20 moved down to row 23, where the editor's first message covers columns 1 to 42:
  // its value is lost before the read-back, as it is on the terminal.
  std::string content = read_file(SAMPLE_PLANT);
  // Cuts the content from the start of the line with the last colon, so field 20 goes and the 19
  // before it stay. The remark line added next has no colon and makes no field; it only pushes
  // "Limit:" one row down, and the count is 20 again.
  const std::size_t last_colon = content.rfind(':');
  content.erase(content.rfind('\n', last_colon) + 1);
  content += "  (a remark line)\r\nLimit:  500\r\n";
  const BatchRun batch = run({"--report", write_plant("long.scr", content), "--json"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  const json document = json::parse(batch.out);
  // Index 19 is field 20. The file says 500, but the read-back finds the editor's message in its
  // place and gives 0, and the run still ends with status 0.
  EXPECT_EQ(as_float(document["fields"][19]), 0.0f);
}

TEST_F(BatchRunTest, OptimizeShowsAReportPerPassAndTheFinalReportAsPages) {
  const BatchRun batch = run({"--report", SAMPLE_PLANT, "--optimize"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  const json optimizer =
      json::parse(run({"--report", SAMPLE_PLANT, "--optimize", "--json"}).out)["optimizer"];
  const int passes = optimizer["passes"].get<int>();
  ASSERT_GE(passes, 2);

  // Each page is introduced by a form feed and a newline. The first pair is cut off before the
  // split, which would otherwise give an empty page at the front.
  ASSERT_EQ(batch.out.rfind("\f\n", 0), 0u);
  const std::vector<std::string> pages = split(batch.out.substr(2), "\f\n");
  // One page for the report before the optimizer, one per pass and one for the final report: 2
  // passes make 4 pages. Page 0 is the first report, so pages[pass] is the page of that pass.
  ASSERT_EQ(pages.size(), static_cast<std::size_t>(passes) + 2);
  EXPECT_EQ(pages.front(), run({"--report", SAMPLE_PLANT}).out);
  for (int pass = 1; pass <= passes; ++pass) {
    const std::vector<std::string> lines = split(pages[pass], "\n");
    // The 16 report lines have indexes 0 to 15, the pass line has 16, and 17 is the empty part
    // after the last newline. The final report has no pass line and so gives 17 parts.
    ASSERT_EQ(lines.size(), 18u) << "pass " << pass;
    EXPECT_EQ(lines[0].rfind("LOCATION", 0), 0u);
    EXPECT_EQ(lines[16], "Pass # " + std::to_string(pass));
    EXPECT_EQ(lines[17], "");
  }
  const std::vector<std::string> final_lines = split(pages.back(), "\n");
  ASSERT_EQ(final_lines.size(), 17u);
  EXPECT_EQ(final_lines[0].rfind("LOCATION", 0), 0u);
  EXPECT_EQ(pages.back().find("Pass #"), std::string::npos);
}

TEST_F(BatchRunTest, JsonHoldsEveryTableAndScalarOfTheBalanceBitForBit) {
  const BatchRun batch = run({"--report", SAMPLE_PLANT, "--json"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.err, "");
  const json document = json::parse(batch.out);
  EXPECT_FALSE(document.contains("optimizer"));

  const InteractiveRun interactive(SAMPLE_PLANT);
  const PlantModel& plant = interactive.program.plant;
  ASSERT_EQ(document["fields"].size(), 20u);
  for (int field = 1; field <= 20; ++field) {
    EXPECT_EQ(bits(as_float(document["fields"][field - 1])),
              bits(interactive.program.form.field_value[field]))
        << "field " << field;
  }

  const json& balance = document["balance"];
  // The pointers refer to tables inside `interactive`, which must therefore live until the
  // comparisons are done.
  const std::pair<const char*, const StateTable*> tables[] = {
      {"state_pressure", &plant.state_pressure},
      {"state_temperature", &plant.state_temperature},
      {"state_enthalpy", &plant.state_enthalpy},
      {"state_flow", &plant.state_flow},
      {"state_quality", &plant.state_quality},
      {"section_enthalpy_drop", &plant.section_enthalpy_drop},
      {"section_power", &plant.section_power},
  };
  for (const auto& [name, table] : tables) {
    ASSERT_TRUE(balance.contains(name)) << name;
    // Entry 0 is an unused null, so that a state number is also its index: 25 states make 26
    // entries.
    ASSERT_EQ(balance[name].size(), 26u) << name;
    EXPECT_TRUE(balance[name][0].is_null()) << name;
    for (int state = 1; state <= 25; ++state) {
      const json& entry = balance[name][state];
      // Nulls are passed over here, so a table full of nulls would get through this loop. The two
      // lists of states below pin down which entries must be numbers and which must be null.
      if (!entry.is_null()) {
        EXPECT_EQ(bits(as_float(entry)), bits((*table)[state])) << name << state;
      }
    }
  }
  // Entries the plant has, and entries it does not.
  for (const auto& [name, state] : {std::pair{"state_pressure", 17},
                                    {"state_pressure", 5},
                                    {"state_temperature", 11},
                                    {"state_enthalpy", 9},
                                    {"state_enthalpy", 19},
                                    {"state_flow", 18},
                                    {"state_flow", 15},
                                    {"section_power", 21}}) {
    EXPECT_TRUE(balance[name][state].is_number()) << name << state;
  }
  for (const auto& [name, state] : {std::pair{"state_pressure", 10},
                                    {"state_pressure", 11},
                                    {"state_temperature", 1},
                                    {"state_enthalpy", 5},
                                    {"state_flow", 21},
                                    {"state_flow", 25},
                                    {"state_quality", 20},
                                    {"section_power", 4}}) {
    EXPECT_TRUE(balance[name][state].is_null()) << name << state;
  }

  // The same layout as the state tables: a null at 0, then heaters 1 to 4.
  ASSERT_EQ(balance["leakoff_flow"].size(), 5u);
  EXPECT_TRUE(balance["leakoff_flow"][0].is_null());
  for (int heater = 1; heater <= 4; ++heater) {
    EXPECT_EQ(bits(as_float(balance["leakoff_flow"][heater])), bits(plant.leakoff_flow[heater]));
  }
  const std::pair<const char*, float> scalars[] = {
      {"boiler_efficiency", plant.boiler_efficiency},
      {"turbine_efficiency", plant.turbine_efficiency},
      {"generator_efficiency", plant.generator_efficiency},
      {"reheat_flag", plant.reheat_flag},
      {"heater_temp_limit", plant.heater_temp_limit},
      {"hot_reheat_pressure", plant.hot_reheat_pressure},
      {"hot_reheat_temperature", plant.hot_reheat_temperature},
      {"hot_reheat_enthalpy", plant.hot_reheat_enthalpy},
      {"flash_fraction", plant.flash_fraction},
      {"blowdown_return_enthalpy", plant.blowdown_return_enthalpy},
      {"generator_output", plant.generator_output},
      {"boiler_heat_input", plant.boiler_heat_input},
      {"reheat_heat_input", plant.reheat_heat_input},
      {"gross_heat_rate", plant.gross_heat_rate},
  };
  for (const auto& [name, value] : scalars) {
    ASSERT_TRUE(balance.contains(name)) << name;
    EXPECT_EQ(bits(as_float(balance[name])), bits(value)) << name;
  }
}

TEST_F(BatchRunTest, JsonNumbersReadBackToTheStoredSinglePrecisionValues) {
  const float awkward[] = {0.1f,
                           1.0f / 3.0f,
                           0.985f,
                           -7654321.5f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           -0.0f,
                           16777217.0f};
  PlantModel plant;
  // There are nine values, so states 1 to 25 go through them more than twice, beginning at index
  // 1; state 9 takes index 0 and state 25 index 7, the negative zero. The literal 16777217.0f is
  // 2^24 + 1, which single precision holds as 16777216.
  for (int state = 1; state <= 25; ++state) plant.state_enthalpy[state] = awkward[state % 9];
  plant.gross_heat_rate = awkward[1];
  // Writing to text and parsing again is the point: a number printed with too few digits would
  // come back with other bits.
  const json read_back = json::parse(balance_json(document::document_of(plant)).dump());
  for (int state = 1; state <= 25; ++state) {
    const json& entry = read_back["state_enthalpy"][state];
    if (!entry.is_null()) {
      EXPECT_EQ(bits(as_float(entry)), bits(awkward[state % 9])) << state;
    }
  }
  EXPECT_EQ(bits(as_float(read_back["gross_heat_rate"])), bits(awkward[1]));
}

TEST_F(BatchRunTest, JsonOfAnOptimizerRunHoldsPassesAndTheKeptBalance) {
  const BatchRun batch = run({"--report", SAMPLE_PLANT, "--json", "--optimize"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  const json document = json::parse(batch.out);

  InteractiveRun interactive(SAMPLE_PLANT);
  // This is the balance before the optimizer. It is compared with the interactive plant before
  // that plant is handed to the optimizer below.
  const json before = document["balance"];
  EXPECT_EQ(bits(as_float(before["gross_heat_rate"])),
            bits(interactive.program.plant.gross_heat_rate));
  const OptimizerResult optimizer =
      optimize_extraction_pressures(interactive.program.plant, interactive.program.context);
  // Has to follow the optimizer call, as it works from the plant and the context that the search
  // was given.
  const PlantModel kept =
      balance_at_kept_pressures(interactive.program.plant, interactive.program.context);

  const json& result = document["optimizer"];
  EXPECT_EQ(result["passes"].get<int>(), optimizer.passes);
  EXPECT_EQ(result["settled"].get<bool>(), optimizer.settled);
  ASSERT_EQ(result["pass_heat_rate"].size(), static_cast<std::size_t>(optimizer.passes));
  for (int pass = 1; pass <= optimizer.passes; ++pass) {
    EXPECT_EQ(bits(as_float(result["pass_heat_rate"][pass - 1])),
              bits(optimizer.pass_heat_rate[static_cast<std::size_t>(pass - 1)]))
        << "pass " << pass;
  }
  // The expected balance is also dumped and parsed, so both sides have been through the same text
  // form and can be compared as whole JSON values.
  EXPECT_EQ(result["balance"], json::parse(balance_json(document::document_of(kept)).dump()));
  for (int heater = 1; heater <= 4; ++heater) {
    EXPECT_EQ(bits(as_float(result["balance"]["state_pressure"][heater])),
              bits(interactive.program.plant.state_pressure[heater]));
  }
}

TEST_F(BatchRunTest, RunTimeErrorNamesTheFileTheReportLineAndItsCause) {
  const std::string prefix = "heatbal: " + SAMPLE_PLANT + ": ";
  const std::string warning =
      prefix + "warning: field 8 (generator efficiency) is 0; expected 0 to 1\n";
  const std::string error = prefix +
                            "Division by zero in module BALANCE  at address 0005:0113: generator "
                            "efficiency (field 8) is 0\n";
  // With --optimize the run must fail in the same way, with not even a first page printed before
  // the error.
  for (const auto& extra : {std::vector<std::string>{}, std::vector<std::string>{"--optimize"}}) {
    std::vector<std::string> args{"--report", SAMPLE_PLANT, "--set", "8=0"};
    args.insert(args.end(), extra.begin(), extra.end());
    const BatchRun batch = run(args);
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.out, "");
    EXPECT_EQ(batch.err, warning + error);
  }
  // With --json the output stays empty and the same goes into one JSON object on a line.
  const BatchRun batch = run({"--report", SAMPLE_PLANT, "--set", "8=0", "--json"});
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.out, "");
  ASSERT_EQ(batch.err.rfind(warning + error, 0), 0u) << batch.err;
  const std::string last_line = batch.err.substr((warning + error).size());
  // The only newline is the last character, so the object takes exactly one line after the
  // readable messages.
  ASSERT_EQ(last_line.find('\n'), last_line.size() - 1) << last_line;
  const json object = json::parse(last_line);
  EXPECT_EQ(object["file"], SAMPLE_PLANT);
  // The error text ends before the cause, which the readable message adds after a colon; in JSON
  // the cause has its own object with text and field number.
  EXPECT_EQ(object["error"], "Division by zero in module BALANCE  at address 0005:0113");
  EXPECT_EQ(object["cause"]["text"], "generator efficiency (field 8) is 0");
  EXPECT_EQ(object["cause"]["field"], 8);
  ASSERT_EQ(object["warnings"].size(), 1u);
  EXPECT_EQ(object["warnings"][0]["field"], 8);
}

TEST_F(BatchRunTest, MissingFileIsFileNotFound) {
  // Only the path is built and no file is created. The directory itself exists, so it is the file
  // alone that is missing.
  const std::string missing = (scratch_.path() / "missing.scr").string();
  for (const char* mode : {"--optimize", "--json"}) {
    const BatchRun batch = run({"--report", missing, mode});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.out, "");
    EXPECT_EQ(batch.err.rfind("heatbal: " + missing + ": File not found in module ", 0), 0u)
        << batch.err;
  }
}

}  // namespace
}  // namespace heatbal
