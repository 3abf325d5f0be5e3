#include "render/pango_text_measurer.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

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
