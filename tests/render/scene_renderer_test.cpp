/*
 * Renders small scenes to SVG, PDF and PNG and checks the results from outside: by searching the
 * bytes, by reading pixels back through PngImage, and by running rsvg-convert, pdfinfo and
 * pdftotext on files in a temporary folder. Those tools must be on the path, or the tests that
 * call them fail. Labels are measured with PangoTextMeasurer before rendering, so the tests can
 * compare where text is drawn with where the layout put it. Many expected numbers follow from the
 * sample page of 400 by 250 points.
 */
#include "render/scene_renderer.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "drawing/paper.hpp"
#include "drawing/text_measurer.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/render_test_support.hpp"
#include "support/temp_directory.hpp"

namespace heatbal::render {
namespace {

using namespace drawing;
using render_testing::PngImage;
using render_testing::run_command;
using testing_support::TempDirectory;

// A page with one shape of every kind and a few labels, one of them framed.
Scene sample_scene(const TextMeasurer& measurer) {
  // Changing this scene changes expectations elsewhere: the page size fixes the PNG sizes and the
  // sheet scale, the first label must stay BOILER, and the label texts are searched for in the SVG
  // and the PDF.
  Scene scene;
  scene.width = 400;
  scene.height = 250;
  scene.background = rgb(0xFFFFFF);
  const Stroke dark{rgb(0x263238), 1.4, {}};
  scene.shapes.push_back({Rectangle{{20, 20, 120, 90}, 6}, dark, rgb(0xECEFF1), "", ""});
  scene.shapes.push_back({Ellipse{{200, 55}, 30, 20}, dark, std::nullopt, "", ""});
  scene.shapes.push_back(
      {Polygon{{{260, 20}, {380, 40}, {380, 100}, {260, 80}}}, dark, rgb(0xECEFF1), "", ""});
  scene.shapes.push_back({Polyline{{{20, 150}, {200, 150}, {200, 220}}, ArrowEnds::end, 9, 6},
                          Stroke{rgb(0xB3261E), 1.6, {5, 3}}, std::nullopt, "", ""});
  scene.shapes.push_back({Polyline{{{250, 150}, {380, 150}}, ArrowEnds::both, 9, 6},
                          Stroke{rgb(0x1F5FA8), 1.6, {}}, std::nullopt, "", ""});
  scene.labels.push_back(measured_label(measurer, "BOILER", Font{"DejaVu Sans", 9}, {70, 55},
                                        HorizontalAnchor::center, VerticalAnchor::middle,
                                        rgb(0x263238)));
  scene.labels.push_back(measured_label(measurer, "74876 kW", Font{"DejaVu Sans", 12}, {380, 200},
                                        HorizontalAnchor::right, VerticalAnchor::baseline, rgb(0)));
  // The only bold label, so the search for font-weight="bold" in the SVG depends on it.
  Label tag = measured_label(measurer, "17", Font{"DejaVu Sans", 8, FontWeight::bold}, {110, 150},
                             HorizontalAnchor::center, VerticalAnchor::middle, rgb(0xB3261E));
  tag.frame = LabelFrame{2, 2.5, rgb(0xFFFFFF), Stroke{rgb(0xB3261E), 0.9, {}}};
  scene.labels.push_back(tag);
  // The degree sign lies outside ASCII, so this label also shows that such text survives in the
  // SVG and the PDF.
  scene.labels.push_back(measured_label(measurer, "T 92.0 \u00b0C", Font{"DejaVu Sans", 9},
                                        {30, 200}, HorizontalAnchor::left, VerticalAnchor::top,
                                        rgb(0)));
  return scene;
}

TEST(SceneRenderer, SvgIsAFileThatRsvgRenders) {
  const PangoTextMeasurer measurer;
  const std::string svg = render_svg(sample_scene(measurer));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("width=\"400pt\""), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  const TempDirectory folder;
  const auto file = folder.write_file("scene.svg", svg);
  const auto png = folder.path() / "scene.png";
  // Standard error joins the captured output, so a failure message shows the tool's own complaint.
  // The quotes keep a path with spaces in one piece.
  const auto result =
      run_command("rsvg-convert -o '" + png.string() + "' '" + file.string() + "' 2>&1");
  EXPECT_EQ(result.status, 0) << result.output;
  // A point is larger than an SVG pixel: at 96 pixels per inch, 400 pt comes to about 533 pixels.
  EXPECT_GT(PngImage(folder.read_file("scene.png")).width(), 400);
}

// The SVG keeps its labels as text a viewer can search: one <text> per label, the font named,
// markup and undecodable bytes made safe.
TEST(SceneRenderer, SvgWritesEveryLabelAsText) {
  const PangoTextMeasurer measurer;
  Scene scene = sample_scene(measurer);
  // The lone byte E9 is not valid UTF-8 and must come out as U+FFFD, while the markup characters
  // must come out as entities.
  scene.labels.push_back(measured_label(measurer, "caf\xe9 <&> \"x\"", Font{"DejaVu Sans", 9},
                                        {30, 230}, HorizontalAnchor::left, VerticalAnchor::baseline,
                                        rgb(0)));
  const std::string svg = render_svg(scene, measurer);
  std::size_t texts = 0;
  for (std::size_t at = svg.find("<text"); at != std::string::npos;
       at = svg.find("<text", at + 1)) {
    ++texts;
  }
  EXPECT_EQ(texts, scene.labels.size());
  EXPECT_NE(svg.find("font-family=\"DejaVu Sans\""), std::string::npos);
  EXPECT_NE(svg.find("font-weight=\"bold\""), std::string::npos);
  for (const char* text : {">BOILER</text>", ">74876 kW</text>", ">T 92.0 \u00b0C</text>",
                           ">caf\ufffd &lt;&amp;&gt; &quot;x&quot;</text>"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
  // The text is where the layout measured it: the baseline of a left-anchored label.
  const Label& boiler = scene.labels[0];
  // SVG places text by its baseline, while the box starts at its top, so the measured baseline is
  // added.
  const double baseline = boiler.box.top + measurer.measure(boiler.text, boiler.font).baseline;
  // Without a precision, to_chars writes the fewest digits that read back as the same double. It
  // adds no terminating zero, so the returned pointer marks the end.
  const auto shortest = [](double value) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  // BOILER is anchored by its centre in the layout, yet the x looked for is the left edge of its
  // box.
  const std::string expected =
      "<text x=\"" + shortest(boiler.box.left) + "\" y=\"" + shortest(baseline) + "\"";
  EXPECT_NE(svg.find(expected), std::string::npos) << expected;
  const TempDirectory folder;
  const auto file = folder.write_file("scene.svg", svg);
  const auto result = run_command("rsvg-convert -o '" + (folder.path() / "scene.png").string() +
                                  "' '" + file.string() + "' 2>&1");
  EXPECT_EQ(result.status, 0) << result.output;
  // A warning would appear here even when the tool exits with status 0.
  EXPECT_EQ(result.output, "");
}

// A sheet puts the drawing, scaled and centred, on a page of the sheet's size in every format.
TEST(SceneRenderer, ASceneOnASheetIsDrawnOnTheSheet) {
  const PangoTextMeasurer measurer;
  Scene scene = sample_scene(measurer);
  put_on_sheet(scene, PaperSize::letter);
  // Stops the test when there is no sheet, since the lines below dereference it.
  ASSERT_TRUE(scene.sheet);
  // The width limits it: (792 - 36) / 400 is less than (612 - 36) / 250.
  EXPECT_DOUBLE_EQ(scene.sheet->scale, (792 - 2 * SHEET_MARGIN) / 400);
  // At one pixel per point, positions on the sheet can be used directly as pixel positions.
  const PngImage image(render_png(scene, measurer, 1));
  EXPECT_EQ(image.width(), 792);
  EXPECT_EQ(image.height(), 612);
  // The rectangle's outline at (20, 20) of the drawing is where the sheet puts it.
  const Sheet& sheet = *scene.sheet;
  // With a margin of 18 the scale is 756 / 400 = 1.89 and centring gives an offset of (18, 69.75).
  // The left edge then lies at 18 + 20 * 1.89 = 55.8, pixel 55, and y = 50 lands in row 164, well
  // below the corner.
  EXPECT_TRUE(image.is_dark(static_cast<int>(sheet.offset.x + 20 * sheet.scale),
                            static_cast<int>(sheet.offset.y + 50 * sheet.scale)));
  // This point lies in the margin, which the drawing must leave as paper.
  EXPECT_FALSE(image.is_dark(5, 5));
  const std::string svg = render_svg(scene, measurer);
  EXPECT_NE(svg.find("width=\"792pt\" height=\"612pt\""), std::string::npos);
  EXPECT_NE(svg.find("<g transform=\"translate("), std::string::npos);
  const TempDirectory folder;
  const auto file = folder.write_file("sheet.pdf", render_pdf(scene, measurer));
  const auto info = run_command("pdfinfo '" + file.string() + "' 2>&1");
  EXPECT_NE(info.output.find("792 x 612 pts"), std::string::npos) << info.output;
}

TEST(SceneRenderer, PdfHoldsTheLabelsAsText) {
  const PangoTextMeasurer measurer;
  const std::string pdf = render_pdf(sample_scene(measurer));
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  const TempDirectory folder;
  const auto file = folder.write_file("scene.pdf", pdf);
  // The dash sends the text to standard output, which is what run_command captures.
  const auto result = run_command("pdftotext '" + file.string() + "' - 2>&1");
  ASSERT_EQ(result.status, 0) << result.output;
  for (const char* text : {"BOILER", "74876 kW", "17", "T 92.0 \u00b0C"}) {
    EXPECT_NE(result.output.find(text), std::string::npos) << text << " in " << result.output;
  }
}

TEST(SceneRenderer, PngIsTwiceThePageSize) {
  const PangoTextMeasurer measurer;
  const std::string png = render_png(sample_scene(measurer));
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const PngImage image(png);
  EXPECT_EQ(image.width(), 800);
  EXPECT_EQ(image.height(), 500);
  // An explicit scale replaces the default of two pixels per point: 400 * 1.5 = 600.
  EXPECT_EQ(PngImage(render_png(sample_scene(measurer), 1.5)).width(), 600);
}

TEST(SceneRenderer, ImageFormatChoosesTheRenderer) {
  const PangoTextMeasurer measurer;
  const Scene scene = sample_scene(measurer);
  EXPECT_EQ(render_image(scene, ImageFormat::svg).rfind("<?xml", 0), 0u);
  EXPECT_EQ(render_image(scene, ImageFormat::pdf).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(render_image(scene, ImageFormat::png).rfind("\x89PNG", 0), 0u);
}

// The ink of every label lies in its measured box: the renderer draws text where the layout
// measured it, also at the PNG's zoom.
TEST(SceneRenderer, TextIsDrawnInsideItsMeasuredBox) {
  const PangoTextMeasurer measurer;
  Scene scene;
  scene.width = 300;
  scene.height = 120;
  scene.background = rgb(0xFFFFFF);
  // The labels differ in anchors, size and weight, and "gjpqy" has descenders that reach towards
  // the bottom of its box. The scene has no shapes, so every dark pixel comes from text.
  const Label labels[] = {
      measured_label(measurer, "HEATER 1", Font{"DejaVu Sans", 9, FontWeight::bold}, {150, 30},
                     HorizontalAnchor::center, VerticalAnchor::middle, rgb(0)),
      measured_label(measurer, "1.23457e+09", Font{"DejaVu Sans", 8}, {280, 80},
                     HorizontalAnchor::right, VerticalAnchor::baseline, rgb(0)),
      measured_label(measurer, "gjpqy", Font{"DejaVu Sans", 14}, {20, 60}, HorizontalAnchor::left,
                     VerticalAnchor::top, rgb(0)),
  };
  for (const Label& label : labels) scene.labels.push_back(label);
  const double scale = PNG_PIXELS_PER_POINT;
  const PngImage image(render_png(scene, scale));
  int ink_inside = 0;
  int ink_outside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!image.is_dark(x, y)) continue;
      // The centre of the pixel, taken back to page points: at a scale of 2, pixel 101 is at 101.5
      // / 2 = 50.75.
      const Point point{(x + 0.5) / scale, (y + 0.5) / scale};
      bool inside = false;
      for (const Label& label : labels) {
        // Half a point of slack on each side allows for glyph edges that slightly overhang the
        // measured box.
        const Box box = inflated(label.box, 0.5);
        inside = inside || (point.x >= box.left && point.x <= box.right && point.y >= box.top &&
                            point.y <= box.bottom);
      }
      // The conditional yields the counter itself, so the increment applies to the one chosen.
      ++(inside ? ink_inside : ink_outside);
    }
  }
  // Guards against a blank image, which would have no ink outside the boxes either.
  EXPECT_GT(ink_inside, 200);
  EXPECT_EQ(ink_outside, 0);
}

}  // namespace
}  // namespace heatbal::render
