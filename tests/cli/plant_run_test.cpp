// --report FILE.toml: the classic identity through the exported file, the export's round trip,
// every plant file of examples/ and of the documentation, and the run's errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/batch_command.hpp"
#include "plant_file/plant_file_reader.hpp"
#include "plant_file/plant_file_writer.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using nlohmann::json;
using testing_support::run_batch_command;
using testing_support::TempDirectory;

// Both constants are strings built at start-up in the order they are written, so SAMPLE_PLANT must
// stay below SOURCE_DIR.
const std::string SOURCE_DIR = HEATBAL_SOURCE_DIR;
const std::string SAMPLE_PLANT = SOURCE_DIR + "/hb.scr";

// The first list is taken by value, so the caller's own list stays as it was. The extra options go
// at the end: the "no reheat" plant adds --set 19=0 after the export path, and the sample's empty
// list adds nothing.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// --set options on the sample plant that make a table of screen plants: heaters and reheat in
// and out, blowdown and leak-off.
struct ScreenPlant {
  const char* name;
  // Option and value are separate entries, "--set" followed by N=VALUE, just as they would arrive
  // from a command line.
  std::vector<std::string> settings;
};

// A zero in a heater's pressure field takes that heater out, for example 13=0 for heater 2, and
// 19=0 removes the reheat. The tests that loop over this table trace the name, so a failure tells
// which plant it belongs to.
const ScreenPlant SCREEN_PLANTS[] = {
    {"sample", {}},
    {"no reheat", {"--set", "19=0"}},
    {"no open heater", {"--set", "15=0"}},
    {"no heater 1", {"--set", "11=0"}},
    {"no heaters 2 and 4, no reheat", {"--set", "13=0", "--set", "17=0", "--set", "19=0"}},
    {"no heaters",
     {"--set", "11=0", "--set", "13=0", "--set", "15=0", "--set", "17=0", "--set", "19=0"}},
    {"no blowdown, no pressure drop", {"--set", "4=0", "--set", "5=0"}},
    {"no heater 4, leak-off kept", {"--set", "17=0", "--set", "18=0.002"}},
};

// The value at `index` of a state table of the screen file's JSON, or null.
const json& table_entry(const json& balance, const char* table, int index) {
  // The state number is used as the index without an offset. A missing table or an index past its
  // end makes at() throw instead of giving a wrong value. The result refers into the balance,
  // which must outlive it.
  return balance.at(table).at(static_cast<std::size_t>(index));
}

// ASSERT leaves only this helper, so the calling test goes on to its next value. Failures are
// reported at the lines in here, which is why the caller passes a text that says which value was
// compared.
void expect_same_double(const json& plant_value, const json& screen_value,
                        const std::string& what) {
  // A null or a text on either side is reported here, before get<double>() could throw on it and
  // end the whole test.
  ASSERT_TRUE(plant_value.is_number()) << what << ": " << plant_value;
  ASSERT_TRUE(screen_value.is_number()) << what << ": " << screen_value;
  // No tolerance is allowed. Both sides are converted to double first, so a number written as 0
  // equals one written as 0.0.
  EXPECT_EQ(plant_value.get<double>(), screen_value.get<double>()) << what;
}

TEST(PlantRun, ExportedClassicPlantGivesTheScreenFilesIf97ResultsToTheBit) {
  for (const ScreenPlant& screen : SCREEN_PLANTS) {
    SCOPED_TRACE(screen.name);
    const TempDirectory scratch;
    const std::string exported = (scratch.path() / "classic.toml").string();
    // One run gives both the screen file's results and the exported plant, so the two come from
    // the same settings. IF97 has to be asked for here because a plant file is calculated with
    // that model only.
    const auto classic = run_batch_command(
        with({"--report", SAMPLE_PLANT, "--steam", "if97", "--json", "--export-plant", exported},
             screen.settings));
    ASSERT_EQ(classic.status, 0) << classic.err;
    const auto through_file = run_batch_command({"--report", exported, "--json"});
    ASSERT_EQ(through_file.status, 0) << through_file.err;
    // The screen document keeps its results under "balance", while the plant document has them at
    // the top level. The member is copied because the parsed document is a temporary that ends
    // with this statement.
    const json screen_balance = json::parse(classic.out).at("balance");
    const json plant = json::parse(through_file.out);

    for (const char* total :
         {"generator_output", "boiler_heat_input", "reheat_heat_input", "gross_heat_rate"}) {
      expect_same_double(plant["totals"][total], screen_balance[total], total);
    }
    // Every stream that has a classic state: each value the screen file's tables hold there.
    int streams_with_state = 0;
    for (const json& stream : plant["streams"]) {
      // A null state marks a stream with no counterpart in the screen file's tables, so there is
      // nothing to compare it with.
      if (stream["state"].is_null()) continue;
      ++streams_with_state;
      const int state = stream["state"].get<int>();
      const std::string name = stream["name"].get<std::string>();
      // Each pair links a member of the plant's stream to the screen table that holds the same
      // quantity, indexed by state.
      for (const auto& [key, table] :
           {std::pair{"pressure", "state_pressure"}, std::pair{"temperature", "state_temperature"},
            std::pair{"enthalpy", "state_enthalpy"}, std::pair{"flow", "state_flow"}}) {
        const json& classic_value = table_entry(screen_balance, table, state);
        // Only a null on the screen side is skipped. If the screen has a number and the plant has
        // null, expect_same_double fails.
        if (classic_value.is_null()) continue;
        expect_same_double(stream[key], classic_value, name + " " + key);
      }
      // Quality is compared only from state 21 up, and only where the plant file's run gives one.
      if (state >= 21 && !stream["quality"].is_null()) {
        expect_same_double(stream["quality"], table_entry(screen_balance, "state_quality", state),
                           name + " quality");
      }
    }
    // Guards against an empty pass: if no stream carried a state, the loop above would compare
    // nothing and still succeed.
    EXPECT_GT(streams_with_state, 0);
    // Every turbine section that exists (its end point's pressure is not 0), in order: its
    // enthalpy drop and its output at the generator.
    std::vector<int> sections;
    // The plant lists only the sections it has, while the screen tables keep a place for each of
    // the five. Collecting the existing states lines them up: if only state 23 had pressure 0,
    // sections would be 21, 22, 24, 25 and expansions[2] would be compared with state 24.
    for (int state = 21; state <= 25; ++state) {
      if (table_entry(screen_balance, "state_pressure", state).get<double>() != 0) {
        sections.push_back(state);
      }
    }
    const json& expansions = plant["expansions"];
    // Must stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(expansions.size(), sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
      const std::string name = expansions[i]["name"].get<std::string>();
      expect_same_double(expansions[i]["enthalpy_drop"],
                         table_entry(screen_balance, "section_enthalpy_drop", sections[i]),
                         name + " enthalpy drop");
      expect_same_double(expansions[i]["generator_power"],
                         table_entry(screen_balance, "section_power", sections[i]),
                         name + " generator power");
    }
    // Every heater in service: its extraction flow is the classic state's flow.
    const json& heaters = plant["heaters"];
    // Heaters are matched by position, heaters[0] with state 1 and so on. One out of service is
    // skipped but still counts, so those after it keep their numbers.
    for (std::size_t k = 0; k < heaters.size(); ++k) {
      if (!heaters[k]["in_service"].get<bool>()) continue;
      expect_same_double(heaters[k]["extraction_flow"],
                         table_entry(screen_balance, "state_flow", static_cast<int>(k + 1)),
                         "heater " + std::to_string(k + 1) + " extraction flow");
    }
  }
}

// The plant file's text without its comments and heading: the keys and values.
std::string keys_and_values(const std::string& path) {
  // The text is rebuilt from the plant that was read, so nothing of the file's own comments or
  // layout can reach it. Comparing two results therefore compares what the reader understood.
  return plant_file::plant_file_text(plant_file::read_plant_file(path).plant);
}

TEST(PlantRun, ExportingTheExportedFileGivesTheSameKeysAndValues) {
  for (const ScreenPlant& screen : SCREEN_PLANTS) {
    SCOPED_TRACE(screen.name);
    const TempDirectory scratch;
    const std::string first = (scratch.path() / "first.toml").string();
    const std::string second = (scratch.path() / "second.toml").string();
    ASSERT_EQ(run_batch_command(
                  with({"--report", SAMPLE_PLANT, "--export-plant", first}, screen.settings))
                  .status,
              0);
    // The second export starts from a plant file instead of the screen file, so a value that the
    // writer drops or the reader changes shows up as a difference between the two texts.
    const auto again = run_batch_command({"--report", first, "--export-plant", second});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(keys_and_values(second), keys_and_values(first));
  }
}

TEST(PlantRun, TheExportedFileNamesTheScreenFieldOfEachValue) {
  const TempDirectory scratch;
  const std::string out = (scratch.path() / "classic.toml").string();
  ASSERT_EQ(run_batch_command({"--report", SAMPLE_PLANT, "--export-plant", out}).status, 0);
  const std::string text = testing_support::read_whole_file(out);
  // The texts are looked for anywhere in the file, so their order and the lines around them are
  // free to change. The field comments also record conversions: by the one for field 9, 1.5 inHg
  // becomes 1.5 x 0.49115 = 0.736725.
  for (const char* line :
       {"btu_per_kwh = 3413.0", "# field 2: boiler outlet pressure",
        "# field 9: condenser pressure in inHg x 0.49115", "# field 13: heater 2 pressure",
        "drum_pressure_factor = 1.07", "process = \"isothermal\"",
        "extraction_pressure_factor = 1.075", "pressure_ratio = 0.9"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

TEST(PlantRun, ExportIsWrittenOnlyWhenTheRunSucceeds) {
  const TempDirectory scratch;
  const std::string out = (scratch.path() / "out.toml").string();
  // A field beyond the single-precision range fails the run: no file.
  const auto failed =
      run_batch_command({"--report", SAMPLE_PLANT, "--set", "3=1e39", "--export-plant", out});
  EXPECT_EQ(failed.status, 1);
  EXPECT_FALSE(std::filesystem::exists(out));
  // A folder that does not exist: status 1, the file named.
  const std::string nowhere = (scratch.path() / "missing" / "out.toml").string();
  // The plant itself is good here and only the writing fails. Standard output must still be empty,
  // so the report may not be printed before the export has succeeded.
  const auto unwritable = run_batch_command({"--report", SAMPLE_PLANT, "--export-plant", nowhere});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.out, "");
  // The check ends after the colon and leaves the reason that follows open.
  EXPECT_NE(unwritable.err.find("heatbal: cannot write " + nowhere + ": "), std::string::npos)
      << unwritable.err;
}

// --diagram with a plant file draws the plant's own heaters, written only when the run
// succeeds.
TEST(PlantRun, TheDiagramOfAPlantFileNamesItsHeatersAndIsWrittenOnlyOnSuccess) {
  const TempDirectory scratch;
  const std::string out = (scratch.path() / "seven.svg").string();
  const auto run = run_batch_command(
      {"--report", SOURCE_DIR + "/examples/seven-heaters.toml", "--diagram", out});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string svg = testing_support::read_whole_file(out);
  // The labels cover high- and low-pressure heaters, the deaerator, both pumps and both turbine
  // casings, so a drawing of the fixed classic plant would not satisfy them.
  for (const char* text : {"HP heater 1", "deaerator", "LP heater 7", "feed pump",
                           "LP heater 6 drain pump", "HP TURBINE", "IP/LP TURBINE"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
  const std::string failed_out = (scratch.path() / "failed.svg").string();
  // The same example is made to fail through --set, which leaves the file in examples/ untouched.
  // A separate output name is needed because the first run has already written seven.svg.
  const auto failed =
      run_batch_command({"--report", SOURCE_DIR + "/examples/seven-heaters.toml", "--set",
                         "heater.1.pressure=5000", "--diagram", failed_out});
  EXPECT_EQ(failed.status, 1);
  EXPECT_FALSE(std::filesystem::exists(failed_out));
}

// Every plant file in examples/, and every complete plant file (a ```toml block) in the
// documentation, is read and calculated and prints its report.
std::vector<std::string> toml_blocks(const std::string& document) {
  const std::string text = testing_support::read_whole_file(document);
  std::vector<std::string> blocks;
  const std::string open = "```toml\n";
  // For "```toml\nA\n```" the opening fence is found at 0 and is 8 characters long, so the block
  // starts at 8, the closing fence is at 10 and the block is "A\n". The search goes on from the
  // closing fence, which cannot be taken for an opening one because it lacks "toml".
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    // With no closing fence this is npos: the block takes the rest of the document, and the next
    // search from npos finds nothing, which ends the loop.
    const std::size_t end = text.find("```", at);
    blocks.push_back(text.substr(at, end - at));
    at = end;
  }
  return blocks;
}

// The file is run twice, once for the printed report and once for the JSON document, since the two
// outputs can fail separately. The file's name goes into each message because callers loop over
// many files.
void expect_runs(const std::string& file) {
  const auto report = run_batch_command({"--report", file});
  EXPECT_EQ(report.status, 0) << file << "\n" << report.err;
  EXPECT_NE(report.out.find("Generator output"), std::string::npos) << file;
  const auto document = run_batch_command({"--report", file, "--json"});
  EXPECT_EQ(document.status, 0) << file << "\n" << document.err;
  EXPECT_FALSE(json::parse(document.out).at("streams").empty()) << file;
}

TEST(PlantRun, EveryExamplePlantFileRuns) {
  int files = 0;
  // Only the folder itself is listed, not its subfolders, so an example placed deeper would not be
  // run.
  for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DIR + "/examples")) {
    if (entry.path().extension() != ".toml") continue;
    ++files;
    expect_runs(entry.path().string());
  }
  // Without this an empty folder or a changed extension would let the test pass with nothing run.
  EXPECT_GT(files, 0);
}

TEST(PlantRun, EveryPlantFileOfTheDocumentationRuns) {
  const TempDirectory scratch;
  int files = 0;
  std::vector<std::string> documents{SOURCE_DIR + "/README.md"};
  for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DIR + "/docs")) {
    if (entry.path().extension() == ".md") documents.push_back(entry.path().string());
  }
  for (const std::string& document : documents) {
    for (const std::string& block : toml_blocks(document)) {
      // The counter runs on across all documents, so each block gets its own file, doc1.toml,
      // doc2.toml and so on, with the README's blocks first. A block that is only a fragment of a
      // plant file fails here.
      expect_runs(scratch.write_file("doc" + std::to_string(++files) + ".toml", block).string());
    }
  }
  EXPECT_GT(files, 0);
}

TEST(PlantRun, AFaultInTheFileIsOneLineAndNothingElse) {
  const TempDirectory scratch;
  const std::string file = scratch
                               .write_file("bad.toml",
                                           "[boiler]\npressure = 1450.0\ntemperature = 1000.0\n"
                                           "flow = -1.0\n[turbine]\nefficiency = 0.86\n"
                                           "[condenser]\npressure_inhg = 1.5\n")
                               .string();
  const std::string out = (scratch.path() / "out.toml").string();
  const auto run = run_batch_command({"--report", file, "--export-plant", out});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "heatbal: " + file + ":4:8: boiler.flow: must be above 0, got -1\n");
  EXPECT_FALSE(std::filesystem::exists(out));

  const auto with_json = run_batch_command({"--report", file, "--json"});
  EXPECT_EQ(with_json.status, 1);
  // With --json standard error has two lines, the plain message and then a JSON object, so the
  // text after the first newline is what gets parsed.
  const std::string last_line = with_json.err.substr(with_json.err.find('\n') + 1);
  const json failure = json::parse(last_line);
  EXPECT_EQ(failure["file"], file);
  // The JSON member holds the same message without the "heatbal: " in front.
  EXPECT_EQ(failure["error"], file + ":4:8: boiler.flow: must be above 0, got -1");

  // A file that cannot be read has no line or column to name, and it counts as a failed run, not
  // as a usage error.
  const auto missing = run_batch_command({"--report", (scratch.path() / "none.toml").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "heatbal: " + (scratch.path() / "none.toml").string() + ": cannot read the file\n");
}

// A heater the cycle cannot calculate (its TTD or DCA cannot hold) is named at its key's place,
// in the file or on the command line.
TEST(PlantRun, ACycleErrorNamesTheKeysPlace) {
  const std::string example = SOURCE_DIR + "/examples/seven-heaters.toml";
  std::string text = testing_support::read_whole_file(example);
  // The first match has to be heater 1's key, because the message expected below names
  // heater.1.ttd.
  const std::string first_ttd = "ttd = 0.0";
  const std::size_t at = text.find(first_ttd);
  ASSERT_NE(at, std::string::npos);
  const int line = static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
  text.replace(at, first_ttd.size(), "ttd = -300.0");
  const TempDirectory scratch;
  const std::string file = scratch.write_file("plant.toml", text).string();
  const auto in_file = run_batch_command({"--report", file});
  EXPECT_EQ(in_file.status, 1);
  EXPECT_EQ(in_file.out, "");
  // Column 7 is where the value starts after "ttd = ", provided the key begins its line. The
  // reason after the key is not compared.
  EXPECT_TRUE(in_file.err.starts_with("heatbal: " + file + ":" + std::to_string(line) +
                                      ":7: heater.1.ttd: "))
      << in_file.err;

  // A value from the command line has no line in the file, so the option itself stands where the
  // line and column would be.
  const auto set = run_batch_command({"--report", example, "--set", "heater.1.dca=200"});
  EXPECT_EQ(set.status, 1);
  EXPECT_TRUE(set.err.starts_with("heatbal: " + example + ": --set heater.1.dca: ")) << set.err;
}

TEST(PlantRun, StrictMakesAWarningAFailure) {
  const std::string example = SOURCE_DIR + "/examples/seven-heaters.toml";
  // Without --strict a warning goes to standard error while the report is still printed and the
  // status stays 0. The JSON run lists it under "warnings" as well.
  const auto warned = run_batch_command({"--report", example, "--set", "heater.3.ttd=-2"});
  EXPECT_EQ(warned.status, 0);
  EXPECT_TRUE(warned.err.starts_with("heatbal: " + example + ": warning: ")) << warned.err;
  EXPECT_NE(warned.out.find("Generator output"), std::string::npos);
  const auto document =
      run_batch_command({"--report", example, "--set", "heater.3.ttd=-2", "--json"});
  EXPECT_FALSE(json::parse(document.out).at("warnings").empty());

  // The same setting now gives status 1, no report, and "error" in place of "warning" in the
  // message.
  const auto strict =
      run_batch_command({"--report", example, "--set", "heater.3.ttd=-2", "--strict"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out, "");
  EXPECT_TRUE(strict.err.starts_with("heatbal: " + example + ": error: ")) << strict.err;
}

}  // namespace
}  // namespace heatbal
