// The committed sample diagram of hb.scr: its scene against the committed dump, and the files
// rendered from it. HEATBAL_UPDATE_GOLDEN=1 rewrites the dump and docs/diagram-sample.svg and
// .png after an intended change of the layout.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "diagram/diagram_plants.hpp"
#include "diagram/heat_balance_diagram.hpp"
#include "drawing/scene_dump.hpp"
#include "heatbal/version.hpp"
#include "render/file_writer.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/render_test_support.hpp"
#include "render/scene_renderer.hpp"
#include "support/temp_directory.hpp"

namespace heatbal::diagram {
namespace {

using render_testing::PngImage;
using render_testing::run_command;
using testing_support::read_whole_file;
using testing_support::TempDirectory;

// The committed files are read, and in update mode rewritten, in the source tree, so an accepted
// layout shows up as changed files there.
const std::filesystem::path SOURCE_DIR = HEATBAL_SOURCE_DIR;
const std::filesystem::path GOLDEN_DUMP = SOURCE_DIR / "tests/diagram/golden/sample_scene.txt";
const std::filesystem::path SAMPLE_SVG = SOURCE_DIR / "docs/diagram-sample.svg";
const std::filesystem::path SAMPLE_PNG = SOURCE_DIR / "docs/diagram-sample.png";

// The sample as the program draws it, with the title block's notes fixed: the form's title,
// a date and the program's version.
DiagramInput sample_input() {
  DiagramInput input = diagram_testing::balanced_input(diagram_testing::sample_fields(), "hb.scr");
  // A constant title and date keep the dump the same from day to day. The last note is the
  // optimizer's stamp, left out because this balance was not optimized.
  input.notes = {"SAMPLE PLANT  -  REHEAT UNIT WITH FOUR FEEDWATER HEATERS", "2026-12-26", VERSION,
                 std::nullopt};
  return input;
}

// No paper size is passed, so the scene has the drawing's own size. The letter test calls the
// layout itself to choose a sheet.
drawing::Scene sample_diagram(Units units = Units::us) {
  const render::PangoTextMeasurer measurer;
  return layout_heat_balance_diagram(sample_input(), {units}, measurer);
}

// The first line where the two texts differ, for the failure message.
std::string first_difference(const std::string& expected, const std::string& actual) {
  // Both texts are read in step, so the loop ends at the latest when both run out. If one text
  // stops early, the first extra line of the other counts as the difference.
  std::istringstream expected_lines(expected);
  std::istringstream actual_lines(actual);
  std::string want;
  std::string got;
  for (int line = 1;; ++line) {
    const bool more_wanted = static_cast<bool>(std::getline(expected_lines, want));
    const bool more_got = static_cast<bool>(std::getline(actual_lines, got));
    if (!more_wanted && !more_got) return "none";
    if (!more_wanted || !more_got || want != got) {
      return "line " + std::to_string(line) + ":\n  committed: " + want + "\n  now:       " + got;
    }
  }
}

// In update mode the files are written first and then read back by the same checks as in a normal
// run, so the test also covers the writing.
TEST(DiagramSample, SceneMatchesTheCommittedDump) {
  const drawing::Scene scene = sample_diagram();
  const std::string dump = drawing::dump_scene(scene);
  // Only the presence of the variable counts: setting it to 0 or to nothing rewrites the files
  // too.
  if (std::getenv("HEATBAL_UPDATE_GOLDEN") != nullptr) {
    render::write_file_atomically(GOLDEN_DUMP, dump);
    render::write_file_atomically(SAMPLE_SVG, render::render_svg(scene));
    render::write_file_atomically(SAMPLE_PNG, render::render_png(scene));
  }
  const std::string committed = read_whole_file(GOLDEN_DUMP);
  ASSERT_FALSE(committed.empty()) << GOLDEN_DUMP;
  // Comparing inside EXPECT_TRUE keeps both whole dumps out of the failure message, which gives
  // the first differing line instead.
  EXPECT_TRUE(dump == committed) << "the sample's layout changed; first difference at "
                                 << first_difference(committed, dump)
                                 << "\n(set HEATBAL_UPDATE_GOLDEN=1 to accept the new layout)";
  // The SVG is checked only for having content and the PNG only for its size. A change that keeps
  // the page size is caught by the dump comparison above, not by these checks.
  EXPECT_FALSE(read_whole_file(SAMPLE_SVG).empty()) << SAMPLE_SVG;
  // The picture README and the guide show has the page of this scene.
  const PngImage picture(read_whole_file(SAMPLE_PNG));
  // A page that ends inside a pixel still needs that whole pixel, so the expected size is rounded
  // up.
  EXPECT_EQ(picture.width(),
            static_cast<int>(std::ceil(scene.width * render::PNG_PIXELS_PER_POINT)));
  EXPECT_EQ(picture.height(),
            static_cast<int>(std::ceil(scene.height * render::PNG_PIXELS_PER_POINT)));
}

// The sample on a letter sheet: the drawing with its tags, the state table beside it. The
// guide shows this picture too.
TEST(DiagramSample, LetterSheetMatchesTheCommittedDump) {
  const std::filesystem::path golden = SOURCE_DIR / "tests/diagram/golden/sample_letter_scene.txt";
  const std::filesystem::path picture_file = SOURCE_DIR / "docs/diagram-sample-letter.png";
  const render::PangoTextMeasurer measurer;
  const drawing::Scene scene =
      layout_heat_balance_diagram(sample_input(), {}, measurer, drawing::PaperSize::letter);
  const std::string dump = drawing::dump_scene(scene);
  if (std::getenv("HEATBAL_UPDATE_GOLDEN") != nullptr) {
    render::write_file_atomically(golden, dump);
    render::write_file_atomically(picture_file, render::render_png(scene));
  }
  const std::string committed = read_whole_file(golden);
  ASSERT_FALSE(committed.empty()) << golden;
  EXPECT_TRUE(dump == committed) << "the letter sheet's layout changed; first difference at "
                                 << first_difference(committed, dump)
                                 << "\n(set HEATBAL_UPDATE_GOLDEN=1 to accept the new layout)";
  // The sheet is optional and is dereferenced below, so the test must stop here when the layout
  // has set none.
  ASSERT_TRUE(scene.sheet);
  const PngImage picture(read_whole_file(picture_file));
  // On a sheet the picture covers the whole paper. The scene's own width is the unscaled drawing,
  // which the sheet's scale and offset place on the page, so it would give the wrong size here.
  EXPECT_EQ(picture.width(),
            static_cast<int>(std::ceil(scene.sheet->width * render::PNG_PIXELS_PER_POINT)));
  EXPECT_EQ(picture.height(),
            static_cast<int>(std::ceil(scene.sheet->height * render::PNG_PIXELS_PER_POINT)));
}

// Reads the text back out of the PDF with pdftotext, which must be installed. The lone dash sends
// the text to standard output, and the redirection adds error messages to it so that a failure can
// show them.
TEST(DiagramSample, PdfStatesTheResultsAsTheReportRoundsThem) {
  const TempDirectory folder;
  for (const Units units : {Units::us, Units::si}) {
    const auto file = folder.write_file("diagram.pdf", render::render_pdf(sample_diagram(units)));
    const auto text = run_command("pdftotext '" + file.string() + "' - 2>&1");
    ASSERT_EQ(text.status, 0) << text.output;
    // The report prints 74876 kW and 9351 Btu/kWh for the sample plant.
    EXPECT_NE(text.output.find("74876"), std::string::npos) << text.output;
    // The heat rate depends on the units: 9351.127 Btu/kWh times 1.05505585262 is 9865.96, so 9866
    // kJ/kWh. Power is in kW in both systems, which is why 74876 is expected on each pass.
    EXPECT_NE(text.output.find(units == Units::us ? "9351" : "9866"), std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("hb.scr"), std::string::npos);
    EXPECT_NE(text.output.find("fits"), std::string::npos);
  }
}

TEST(DiagramSample, SvgRendersWithoutError) {
  const TempDirectory folder;
  const auto file = folder.write_file("diagram.svg", render::render_svg(sample_diagram()));
  const auto png = folder.path() / "diagram.png";
  const auto result =
      run_command("rsvg-convert -o '" + png.string() + "' '" + file.string() + "' 2>&1");
  EXPECT_EQ(result.status, 0) << result.output;
  // A message from the converter fails the test even when its exit status is 0.
  EXPECT_TRUE(result.output.empty()) << result.output;
  EXPECT_GE(PngImage(read_whole_file(png)).width(), 1000);
}

TEST(DiagramSample, PngPrintsWell) {
  const std::string png = render::render_png(sample_diagram());
  // These eight bytes are the signature at the start of a PNG file.
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const PngImage image(png);
  EXPECT_GE(image.width(), 1000);
  EXPECT_GT(image.width(), image.height());
}

// The threads share one measurer and one input, both const, so this test fails if laying out a
// scene changes state that another layout depends on. The expected dump is made beforehand on the
// main thread.
TEST(DiagramSample, LaysOutTheSameFromManyThreads) {
  const render::PangoTextMeasurer measurer;
  const DiagramInput input = sample_input();
  const std::string expected =
      drawing::dump_scene(layout_heat_balance_diagram(input, {}, measurer));
  // Sized before the threads start and not resized afterwards, because each thread writes through
  // a reference to its own element.
  std::vector<std::string> dumps(4);
  std::vector<std::thread> threads;
  for (std::string& dump : dumps) {
    threads.emplace_back(
        [&] { dump = drawing::dump_scene(layout_heat_balance_diagram(input, {}, measurer)); });
  }
  // The joins must come before the dumps are read: until then the threads may still be writing
  // them.
  for (std::thread& thread : threads) thread.join();
  for (const std::string& dump : dumps) EXPECT_TRUE(dump == expected);
}

}  // namespace
}  // namespace heatbal::diagram
