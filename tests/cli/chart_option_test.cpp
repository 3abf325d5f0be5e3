// The command line's --ts-chart, --hs-chart and --search-chart: how they parse, what the batch
// run draws (the balance of the last report and the optimizer's search, in the units asked for,
// beside unchanged standard output), and how a chart that cannot be written ends the run with
// nothing printed and the old file kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_mode.hpp"
#include "cli/batch_options.hpp"
#include "cli/command_line.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/chart/cycle_charts.hpp"
#include "heatbal/chart/search_chart.hpp"
#include "heatbal/document/pass_documents.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/screen_form.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/render_test_support.hpp"
#include "render/scene_renderer.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using testing_support::read_whole_file;
using testing_support::TempDirectory;

// The runs get this whole path, while the charts drawn for comparison are labelled with the bare
// name "hb.scr".
const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

// What one call left behind, for parsing alone as well as for a whole run. The options are filled
// only by parse, and only when the command line was accepted as a batch run; run_with leaves them
// empty.
struct Outcome {
  int status;
  std::string out;
  std::string err;
  std::optional<BatchOptions> options;
};

Outcome parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"heatbal"};
  // argv holds pointers into the strings of args, which the caller keeps alive until the call has
  // returned.
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  CommandLine parsed = parse_command_line(int(argv.size()), argv.data(), out, err);
  // A parser that sets no exit status means the program should go on; that is reported here as
  // EXIT_BATCH_OK.
  return {parsed.exit_status.value_or(EXIT_BATCH_OK), out.str(), err.str(),
          std::move(parsed.batch)};
}

Outcome run_with(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"heatbal"};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const int status = run_batch(int(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str(), std::nullopt};
}

// SVG bytes without cairo's surface numbers, which count the surfaces the process made.
std::string comparable(const std::string& bytes) {
  // Turns "surface12" into "surface". The run and the test draw in one process, so the same chart
  // gets other numbers the second time. The expression is static so that it is compiled once.
  static const std::regex surface_number("surface[0-9]+");
  return std::regex_replace(bytes, surface_number, "surface");
}

TEST(ChartOptions, TakeTheFilesAndTheUnits) {
  // Covers both spellings, the value as the next argument and after "=", and an extension in
  // capitals, which is accepted and kept as typed.
  const Outcome both =
      parse({"--report", "hb.scr", "--ts-chart", "ts.svg", "--hs-chart=hs.PDF", "--units", "si"});
  ASSERT_TRUE(both.options) << both.err;
  EXPECT_EQ(both.options->charts.ts_chart, "ts.svg");
  EXPECT_EQ(both.options->charts.hs_chart, "hs.PDF");
  // An empty name means that the chart was not asked for.
  EXPECT_EQ(both.options->charts.search_chart, "");
  EXPECT_EQ(both.options->charts.units, chart::ChartUnits::si);
  const Outcome search = parse({"--report", "hb.scr", "--optimize", "--search-chart", "s.png"});
  ASSERT_TRUE(search.options) << search.err;
  EXPECT_EQ(search.options->charts.search_chart, "s.png");
  // Without --units the charts are in US units.
  EXPECT_EQ(search.options->charts.units, chart::ChartUnits::us);
  const Outcome help = parse({"--help"});
  for (const char* option : {"--ts-chart OUT", "--hs-chart OUT", "--search-chart OUT"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

TEST(ChartOptions, UsageErrorsEndWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message_part;
  };
  // The first three cases have an extension that is wrong or absent, the next three lack an option
  // that the chart depends on, and the last two join a drawing of one balance with a sweep.
  const Case cases[] = {
      {{"--report", "hb.scr", "--ts-chart", "ts.jpg"}, "'ts.jpg'"},
      {{"--report", "hb.scr", "--hs-chart", "hs"}, ".svg, .pdf or .png"},
      {{"--report", "hb.scr", "--optimize", "--search-chart", "s.txt"}, "'s.txt'"},
      {{"--report", "hb.scr", "--search-chart", "s.svg"}, "--search-chart requires --optimize"},
      {{"--ts-chart", "ts.svg"}, "--ts-chart needs --report FILE"},
      {{"--diagram", "d.svg", "--ts-chart", "ts.svg"}, "--ts-chart needs --report FILE"},
      {{"--report", "hb.scr", "--ts-chart", "ts.svg", "--sweep", "11=300:400:3"},
       "not with a study"},
      {{"--report", "hb.scr", "--diagram", "d.svg", "--sweep", "11=300:400:3"},
       "--diagram draws one balance: not with a study"},
  };
  for (const Case& c : cases) {
    const Outcome parsed = parse(c.args);
    EXPECT_FALSE(parsed.options) << c.args.back();
    EXPECT_EQ(parsed.status, EXIT_USAGE_ERROR) << c.args.back();
    EXPECT_NE(parsed.err.find(c.message_part), std::string::npos) << parsed.err;
  }
}

TEST(ChartOptions, TheBatchRunDrawsTheLastReportsBalanceAndItsSearchAndPrintsAsWithout) {
  for (const bool optimize : {false, true}) {
    for (const char* units : {"us", "si"}) {
      SCOPED_TRACE(testing::Message() << (optimize ? "--optimize " : "") << units);
      // A new folder for each of the four combinations, so a file left by an earlier round cannot
      // pass for one this round should have written.
      const TempDirectory folder;
      const std::string ts = (folder.path() / "ts.svg").string();
      const std::string hs = (folder.path() / "hs.pdf").string();
      const std::string search = (folder.path() / "search.png").string();
      std::vector<std::string> plain{"--report", SAMPLE_PLANT};
      if (optimize) plain.push_back("--optimize");
      std::vector<std::string> charted = plain;
      for (const std::string& arg : {std::string("--ts-chart"), ts, std::string("--hs-chart"), hs,
                                     std::string("--units"), std::string(units)}) {
        charted.push_back(arg);
      }
      // The search chart is asked for only here, as without --optimize it is a usage error.
      if (optimize) {
        charted.push_back("--search-chart");
        charted.push_back(search);
      }
      const Outcome without = run_with(plain);
      const Outcome with = run_with(charted);
      ASSERT_EQ(with.status, EXIT_BATCH_OK) << with.err;
      EXPECT_EQ(with.out, without.out);
      EXPECT_EQ(with.err, "");

      // The files are the charts of the final balance and the search, drawn here.
      ScreenForm form = read_screen_form(read_whole_file(SAMPLE_PLANT));
      CalculationContext context;
      PlantModel plant = calculate_balance(form.field_value, context);
      // The recorder starts from the first balance, so it must be made before plant is overwritten
      // with the optimizer's final balance. It then receives the passes through PassDocuments, and
      // its record is what the search chart draws.
      chart::SearchRecorder recorder(document::document_of(plant));
      document::PassDocuments<PlantModel> passes({&recorder});
      // From here on plant is the balance of the last report, with or without the optimizer, which
      // is the one the cycle charts show.
      if (optimize) plant = optimize_extraction_pressures(plant, context, &passes).final_balance;
      const chart::ChartUnits chart_units =
          std::string(units) == "si" ? chart::ChartUnits::si : chart::ChartUnits::us;
      const chart::CycleChartInput input{{document::document_of(plant)}, "hb.scr", chart_units};
      const render::PangoTextMeasurer measurer;
      EXPECT_EQ(comparable(read_whole_file(ts)),
                comparable(render::render_svg(
                    chart::layout_chart(chart::temperature_entropy_chart(input), measurer))));
      // For the PDF only the signature at the start of the file is checked; the SVG is compared as
      // text and the PNG byte for byte.
      EXPECT_EQ(read_whole_file(hs).substr(0, 5), "%PDF-");
      if (optimize) {
        EXPECT_EQ(read_whole_file(search),
                  render::render_png(chart::layout_chart(
                      chart::search_chart(recorder.record(), "hb.scr", chart_units), measurer)));
      }
    }
  }
}

TEST(ChartOptions, AChartThatCannotBeWrittenEndsTheRunWithStatusOneAndNothingPrinted) {
  const TempDirectory folder;
  // The writable chart comes first on the command line, so a run that wrote its charts one by one
  // would already have replaced this file when the second one failed.
  const std::string kept = folder.write_file("ts.svg", "old chart").string();
  const std::string missing = (folder.path() / "no such folder" / "hs.png").string();
  const Outcome failed =
      run_with({"--report", SAMPLE_PLANT, "--ts-chart", kept, "--hs-chart", missing});
  EXPECT_EQ(failed.status, EXIT_RUN_TIME_ERROR);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("heatbal: cannot write " + missing), std::string::npos) << failed.err;
  // Every chart is drawn and every folder checked before any file is written: the one that
  // could be written stays as it was.
  EXPECT_TRUE(read_whole_file(kept) == "old chart");
}

// With the real-steam options the charts draw the IF97 cycle, or both cycles with a legend; a
// model that fails leaves the other's cycle on the chart.
TEST(ChartOptions, TheSteamModelChoosesTheCyclesDrawn) {
  // The legend lists texts that must be present. A label that is not listed is not tested for
  // absence, so the last case does not show that "fits" is missing.
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::vector<const char*> legend;  // texts the chart must show
  };
  const Case cases[] = {
      {"if97", {"--steam", "if97"}, {"IAPWS-IF97"}},
      {"if97 optimized", {"--steam", "if97", "--optimize"}, {"IAPWS-IF97"}},
      {"compare", {"--steam", "compare"}, {"fits", "IAPWS-IF97"}},
      {"compare, only IF97 calculates", {"--steam", "compare", "--set", "13=20"}, {"IAPWS-IF97"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDirectory folder;
    const std::string ts = (folder.path() / "ts.pdf").string();
    std::vector<std::string> args{"--report", SAMPLE_PLANT, "--ts-chart", ts};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome run = run_with(args);
    // Status 0 is expected in the last case too: with --steam compare, one model that fails does
    // not fail the run.
    ASSERT_EQ(run.status, EXIT_BATCH_OK) << run.err;
    // The "-" sends the extracted text to standard output, and 2>&1 adds the tool's own messages,
    // so a failure can be read in the test log. The test needs pdftotext on the machine.
    const auto text = render_testing::run_command("pdftotext '" + ts + "' - 2>&1");
    ASSERT_EQ(text.status, 0) << text.output;
    for (const char* shown : c.legend) {
      EXPECT_NE(text.output.find(shown), std::string::npos) << shown << "\n" << text.output;
    }
  }
}

}  // namespace
}  // namespace heatbal
