#include "render/pango_text_measurer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "render/pango_text.hpp"

namespace heatbal::render {
namespace {

using drawing::Font;
using drawing::FontWeight;
using drawing::TextExtent;

Font dejavu(double size, FontWeight weight = FontWeight::normal) {
  return Font{"DejaVu Sans", size, weight, drawing::FontStyle::normal};
}

TEST(PangoTextMeasurer, GivesALineBoxWithItsBaseline) {
  const PangoTextMeasurer measurer;
  const TextExtent extent = measurer.measure("Heat balance 1481.4", dejavu(10));
  EXPECT_GT(extent.width, 60);
  EXPECT_LT(extent.width, 130);
  EXPECT_GT(extent.height, 10);  // ascent plus descent exceed the em size
  EXPECT_LT(extent.height, 14);
  EXPECT_GT(extent.baseline, extent.height / 2);
  EXPECT_LT(extent.baseline, extent.height);
}

TEST(PangoTextMeasurer, MetricsScaleWithTheSizeExactly) {
  // Unhinted metrics: what is measured at one size holds at any zoom of the page.
  const PangoTextMeasurer measurer;
  const TextExtent small = measurer.measure("m 480000", dejavu(8));
  const TextExtent large = measurer.measure("m 480000", dejavu(16));
  EXPECT_NEAR(large.width, 2 * small.width, 0.02 * small.width);
  EXPECT_NEAR(large.height, 2 * small.height, 0.02 * small.height);
}

TEST(PangoTextMeasurer, LongerAndBolderTextIsWider) {
  const PangoTextMeasurer measurer;
  const double short_width = measurer.measure("1450.0", dejavu(9)).width;
  EXPECT_GT(measurer.measure("1.23457e+09", dejavu(9)).width, short_width);
  EXPECT_GT(measurer.measure("1450.0", dejavu(9, FontWeight::bold)).width, short_width);
  const TextExtent empty = measurer.measure("", dejavu(9));
  EXPECT_EQ(empty.width, 0);
  EXPECT_GT(empty.height, 0);
}

TEST(PangoTextMeasurer, MeasuresTheSameFromManyThreads) {
  const PangoTextMeasurer measurer;
  const TextExtent expected = measurer.measure("Gross heat rate 9351 Btu/kWh", dejavu(9));
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const TextExtent extent = measurer.measure("Gross heat rate 9351 Btu/kWh", dejavu(9));
        if (extent.width != expected.width || extent.height != expected.height) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const int count : mismatches) EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace heatbal::render

namespace heatbal::render {
namespace {

// Text from outside (a screen file's name in Latin-1, a control character) is drawn with each
// undecodable byte and each control replaced by U+FFFD; well-formed text is kept.
TEST(DisplayableText, ReplacesEachUndecodableByteAndControl) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::string R = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"hb.scr", "hb.scr"},
      {"caf\xc3\xa9.scr", "caf\xc3\xa9.scr"},
      {"caf\xe9.scr", "caf" + R + ".scr"},
      {"\xff\xfe", R + R},
      {"\xe2\x82", R + R},          // a cut sequence: each byte
      {"\xc0\xaf", R + R},          // an overlong form
      {"\xed\xa0\x80", R + R + R},  // a surrogate
      {"a\x1b[2Jb", "a" + R + "[2Jb"},
      {std::string("a\0b", 3), "a" + R + "b"},
      {"\xc2\x9b", R},  // a C1 control
      {"\xf0\x9f\x94\xa5", "\xf0\x9f\x94\xa5"},
  };
  for (const Case& c : cases) EXPECT_EQ(displayable_text(c.text), c.shown) << c.text;
}

// Such a name measures as the text that is drawn, without a warning from pango.
TEST(DisplayableText, AnUndecodableNameMeasuresAsItsReplacement) {
  const PangoTextMeasurer measurer;
  const drawing::Font font{"DejaVu Sans", 9};
  const auto raw = measurer.measure("caf\xe9.scr", font);
  const auto shown = measurer.measure("caf\xEF\xBF\xBD.scr", font);
  EXPECT_DOUBLE_EQ(raw.width, shown.width);
  EXPECT_GT(raw.width, measurer.measure("caf.scr", font).width);
}

}  // namespace
}  // namespace heatbal::render
