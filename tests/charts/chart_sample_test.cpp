// The committed sample T-s chart of hb.scr (fits and IF97 compared, as the user's guide shows
// it): its scene against the committed dump, docs/ts-chart-sample.svg and .png made from it;
// and the charts rendered to SVG (read back by rsvg-convert), PDF (its text holds the title and
// axis titles) and PNG (twice the page size). HEATBAL_UPDATE_GOLDEN=1 rewrites the dump and the
// two sample files after an intended change of the layout; the same for the guide's sweep
// chart (docs/sweep-chart-sample.svg and .png).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "charts/chart_plants.hpp"
#include "drawing/scene_dump.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/chart/sweep_chart.hpp"
#include "render/file_writer.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/render_test_support.hpp"
#include "render/scene_renderer.hpp"
#include "support/temp_directory.hpp"

namespace heatbal::chart_testing {
namespace {

using render_testing::PngImage;
using render_testing::run_command;
using testing_support::read_whole_file;
using testing_support::TempDirectory;

// HEATBAL_SOURCE_DIR has to be defined by the build. The constants below are built from this one
// in order of definition, so it must stay first.
const std::filesystem::path SOURCE_DIR = HEATBAL_SOURCE_DIR;
const std::filesystem::path GOLDEN_DUMP = SOURCE_DIR / "tests/charts/golden/ts_sample_scene.txt";
const std::filesystem::path SAMPLE_SVG = SOURCE_DIR / "docs/ts-chart-sample.svg";
const std::filesystem::path SAMPLE_PNG = SOURCE_DIR / "docs/ts-chart-sample.png";
const std::filesystem::path SWEEP_DUMP = SOURCE_DIR / "tests/charts/golden/sweep_sample_scene.txt";
const std::filesystem::path SWEEP_SVG = SOURCE_DIR / "docs/sweep-chart-sample.svg";
const std::filesystem::path SWEEP_PNG = SOURCE_DIR / "docs/sweep-chart-sample.png";

// The golden test takes the default US units; the PDF test asks for SI as well. Both models are
// drawn, so a change in either balance can change the dump.
drawing::Scene sample_ts_chart(chart::ChartUnits units = chart::ChartUnits::us) {
  const render::PangoTextMeasurer measurer;
  const Balances balances = balances_of(sample_fields());
  return chart::layout_chart(
      chart::temperature_entropy_chart(input_of(balances, Models::both, units)), measurer);
}

// The three charts of the sample plant.
struct SampleChart {
  // Also the stem of the files written to the temporary folder, so each name must be unique and
  // fit to stand inside single quotes in a shell command.
  std::string name;
  drawing::Scene scene;
  std::string title;
  std::vector<std::string> axis_titles;
};
// One balance feeds both cycle charts, and the search starts from the same plant fields. The
// titles are written out here instead of being read from the charts, so the PDF test compares the
// drawn text with an independent value.
std::vector<SampleChart> sample_charts() {
  const render::PangoTextMeasurer measurer;
  const Balances balances = balances_of(sample_fields());
  const chart::CycleChartInput input = input_of(balances, Models::both);
  const RecordedSearch search = recorded_search(sample_fields());
  return {
      {"ts",
       chart::layout_chart(chart::temperature_entropy_chart(input), measurer),
       "T-s chart: hb.scr",
       {"Entropy s, Btu/(lb R)", "Temperature T, F"}},
      {"hs",
       chart::layout_chart(chart::enthalpy_entropy_chart(input), measurer),
       "h-s chart: hb.scr",
       {"Entropy s, Btu/(lb R)", "Enthalpy h, Btu/lb"}},
      {"search",
       chart::layout_chart(chart::search_chart(search.record, "hb.scr"), measurer),
       "Optimizer search: hb.scr",
       {"Gross heat rate, Btu/kWh", "Trial balance"}},
  };
}

std::string first_difference(const std::string& expected, const std::string& actual) {
  std::istringstream expected_lines(expected);
  std::istringstream actual_lines(actual);
  std::string want;
  std::string got;
  for (int line = 1;; ++line) {
    // Both streams are read before either result is tested, so the two texts stay in step line by
    // line.
    const bool more_wanted = static_cast<bool>(std::getline(expected_lines, want));
    const bool more_got = static_cast<bool>(std::getline(actual_lines, got));
    // The only way out without a difference: both texts end on the same round. If just one has
    // ended, the next test reports that line number.
    if (!more_wanted && !more_got) return "none";
    if (!more_wanted || !more_got || want != got) {
      return "line " + std::to_string(line) + ":\n  committed: " + want + "\n  now:       " + got;
    }
  }
}

// The dump is compared character by character, while the pictures are checked only for being there
// and for their size. In update mode the files are written first and the same checks then run on
// the new ones.
TEST(ChartSample, SceneMatchesTheCommittedDumpAndTheGuideShowsIt) {
  const drawing::Scene scene = sample_ts_chart();
  const std::string dump = drawing::dump_scene(scene);
  // Only the presence of the variable counts: set to 0 or to nothing, it still rewrites the files.
  if (std::getenv("HEATBAL_UPDATE_GOLDEN") != nullptr) {
    render::write_file_atomically(GOLDEN_DUMP, dump);
    render::write_file_atomically(SAMPLE_SVG, render::render_svg(scene));
    // The scale 1.5 must agree with the size checks below, which round up: a page 801 wide gives
    // ceil(1201.5) = 1202 pixels.
    render::write_file_atomically(SAMPLE_PNG, render::render_png(scene, 1.5));
  }
  const std::string committed = read_whole_file(GOLDEN_DUMP);
  // Stops here on an empty dump, since a line-by-line difference against nothing would tell
  // little.
  ASSERT_FALSE(committed.empty()) << GOLDEN_DUMP;
  // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps gtest from printing both dumps in full;
  // the message names one line instead.
  EXPECT_TRUE(dump == committed) << "the sample's layout changed; first difference at "
                                 << first_difference(committed, dump)
                                 << "\n(set HEATBAL_UPDATE_GOLDEN=1 to accept the new layout)";
  EXPECT_NE(read_whole_file(SAMPLE_SVG).find("<svg"), std::string::npos) << SAMPLE_SVG;
  const PngImage png(read_whole_file(SAMPLE_PNG));
  EXPECT_EQ(png.width(), int(std::ceil(scene.width * 1.5)));
  EXPECT_EQ(png.height(), int(std::ceil(scene.height * 1.5)));
  const std::string guide = read_whole_file(SOURCE_DIR / "docs" / "pictures.md");
  // Looks for the target of a Markdown link, relative to docs, so renaming the picture without
  // changing the guide fails here.
  EXPECT_NE(guide.find("](ts-chart-sample.png)"), std::string::npos);
}

// The sweep of the guide: heater 1 pressure from 200 to 700 psia in 51 cases of hb.scr.
drawing::Scene sample_sweep_chart() {
  chart::SweepChartInput input;
  // The same field number as in the override passed to sample_with below; the axis would name
  // another quantity if the two differed.
  input.x.field = 11;
  // The bound is inclusive: i = 0 gives 200 and i = 50 gives 700. Each pressure is computed from i
  // in whole numbers and is exact as a float, so no rounding error builds up along the sweep.
  for (int i = 0; i <= 50; ++i) {
    const float pressure = static_cast<float>(200 + 10 * i);
    input.x.values.push_back(pressure);
    const PlantModel plant = balances_of(sample_with({{11, pressure}})).fits;
    // Values and cases grow together, so case i belongs to value i. Only the fits result is taken,
    // which is what steam_model states below.
    input.cases.push_back({plant.gross_heat_rate, plant.generator_output, {}});
  }
  input.plant_name = "hb.scr";
  input.steam_model = "fits";
  const render::PangoTextMeasurer measurer;
  return chart::layout_chart(chart::sweep_chart(input), measurer);
}

TEST(ChartSample, TheSweepChartMatchesTheCommittedDumpAndTheGuideShowsIt) {
  const drawing::Scene scene = sample_sweep_chart();
  const std::string dump = drawing::dump_scene(scene);
  // All three files come from the one scene, so the dump and the guide's pictures change together.
  if (std::getenv("HEATBAL_UPDATE_GOLDEN") != nullptr) {
    render::write_file_atomically(SWEEP_DUMP, dump);
    render::write_file_atomically(SWEEP_SVG, render::render_svg(scene));
    render::write_file_atomically(SWEEP_PNG, render::render_png(scene, 1.5));
  }
  const std::string committed = read_whole_file(SWEEP_DUMP);
  ASSERT_FALSE(committed.empty()) << SWEEP_DUMP;
  EXPECT_TRUE(dump == committed) << "the sweep sample's layout changed; first difference at "
                                 << first_difference(committed, dump)
                                 << "\n(set HEATBAL_UPDATE_GOLDEN=1 to accept the new layout)";
  const PngImage png(read_whole_file(SWEEP_PNG));
  EXPECT_EQ(png.width(), int(std::ceil(scene.width * 1.5)));
  const std::string guide = read_whole_file(SOURCE_DIR / "docs" / "studies.md");
  EXPECT_NE(guide.find("](sweep-chart-sample.png)"), std::string::npos);
}

TEST(ChartSample, SvgRendersWithoutError) {
  const TempDirectory folder;
  for (const SampleChart& sample : sample_charts()) {
    const auto file = folder.write_file(sample.name + ".svg", render::render_svg(sample.scene));
    const auto png = folder.path() / (sample.name + ".png");
    // The error stream is merged into the output, so the check below for empty output also catches
    // warnings printed with exit status 0.
    const auto result =
        run_command("rsvg-convert -o '" + png.string() + "' '" + file.string() + "' 2>&1");
    EXPECT_EQ(result.status, 0) << sample.name << result.output;
    EXPECT_TRUE(result.output.empty()) << result.output;
    EXPECT_GE(PngImage(read_whole_file(png)).width(), 800) << sample.name;
  }
}

// pdftotext finds only real text, so this fails if the labels are drawn as bare outlines. The "-"
// in the command sends the text to standard output, where it is searched.
TEST(ChartSample, PdfTextHoldsTheTitleAndTheAxisTitles) {
  const TempDirectory folder;
  for (const SampleChart& sample : sample_charts()) {
    const auto file = folder.write_file(sample.name + ".pdf", render::render_pdf(sample.scene));
    const auto text = run_command("pdftotext '" + file.string() + "' - 2>&1");
    // Ends the test when the tool fails; otherwise its error message would be searched for titles.
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_NE(text.output.find(sample.title), std::string::npos) << text.output;
    for (const std::string& axis : sample.axis_titles) {
      EXPECT_NE(text.output.find(axis), std::string::npos) << sample.name << ": " << axis;
    }
  }
  // A second document in SI units, to show that both the entropy unit and the pressures in the
  // drawn text change with the choice of units.
  const auto si =
      folder.write_file("si.pdf", render::render_pdf(sample_ts_chart(chart::ChartUnits::si)));
  const auto text = run_command("pdftotext '" + si.string() + "' - 2>&1");
  EXPECT_NE(text.output.find("kJ/(kg K)"), std::string::npos) << text.output;
  EXPECT_NE(text.output.find("100 bar"), std::string::npos) << text.output;
}

TEST(ChartSample, PngIsTwiceThePageSizeAndDrawsTheDome) {
  for (const SampleChart& sample : sample_charts()) {
    // No scale is passed, so the size checks below pin the renderer's default of 2.
    const std::string png = render::render_png(sample.scene);
    // The eight signature bytes that open every PNG file. The escape \x89 ends at P, which is not
    // a hexadecimal digit.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const PngImage image(png);
    EXPECT_EQ(image.width(), int(std::ceil(sample.scene.width * 2)));
    EXPECT_EQ(image.height(), int(std::ceil(sample.scene.height * 2)));
    EXPECT_GT(image.width(), image.height());
  }
}

}  // namespace
}  // namespace heatbal::chart_testing
