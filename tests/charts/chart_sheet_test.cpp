// The charts on a sheet of paper: laid out at the sheet's size, so that on every sheet no text
// prints under 7 pt, no two labels overlap and everything stays on the page.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "charts/chart_plants.hpp"
#include "charts/chart_test_support.hpp"
#include "drawing/paper.hpp"
#include "drawing/scene_geometry.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/chart/sweep_chart.hpp"
#include "render/pango_text_measurer.hpp"

namespace heatbal::chart_testing {
namespace {

using drawing::PaperSize;

struct SheetChart {
  std::string name;
  // A function, so that listing the charts costs no balance or search; the test calls it once per
  // chart and reuses the result for the four sheets.
  std::function<chart::Chart()> make;
  std::vector<std::string> marker_layers;  // the layers of the chart's markers
};

// Invented results stand in for real balances, as only the layout matters here. The heat rate
// falls from 9400 to 9330 and the output from 78000 to 71000.
chart::SweepChartInput sweep_input() {
  chart::SweepChartInput input;
  input.x = {11, {200, 300, 400, 500}};
  input.curves = chart::SweptField{13, {100, 170}};
  // One case for each pair of values: 4 on the x axis times 2 curves makes 8. Changing either list
  // means changing this bound.
  for (int step = 0; step < 8; ++step) {
    input.cases.push_back({9400.0 - 10 * step, 78000.0 - 1000 * step, {}});
  }
  input.plant_name = "hb.scr";
  input.steam_model = "fits";
  return input;
}

std::vector<SheetChart> sheet_charts() {
  // Builds the entry for a cycle chart; ts chooses between T-s and h-s. The inner lambda captures
  // by copy because it runs after this call has returned, when the parameters are gone.
  const auto cycle = [](const char* name, PlantFields fields, Models models, bool ts,
                        chart::ChartUnits units) {
    return SheetChart{name,
                      [=] {
                        const Balances balances = balances_of(fields);
                        const chart::CycleChartInput input = input_of(balances, models, units);
                        return ts ? chart::temperature_entropy_chart(input)
                                  : chart::enthalpy_entropy_chart(input);
                      },
                      {"state"}};
  };
  using chart::ChartUnits;
  // The cycle entries vary plant, models and units together, since each changes the number or the
  // width of the labels. The marker layers differ by kind of chart and must match those its
  // markers are drawn in.
  return {
      cycle("ts_sample_compare", sample_fields(), Models::both, true, ChartUnits::us),
      cycle("ts_no_reheat_si", sample_with({{19, 0}}), Models::fits, true, ChartUnits::si),
      cycle("ts_no_heaters", heater_combination(0, false), Models::if97, true, ChartUnits::us),
      cycle("hs_sample_compare", sample_fields(), Models::both, false, ChartUnits::us),
      cycle("hs_no_heaters_si", heater_combination(0, false), Models::fits, false, ChartUnits::si),
      {"search",
       [] { return chart::search_chart(recorded_search(sample_fields()).record, "hb.scr"); },
       {"search.trial", "search.heater"}},
      {"sweep", [] { return chart::sweep_chart(sweep_input()); }, {"sweep.case", "sweep.best"}},
  };
}

TEST(ChartOnSheet, PrintsNoTextUnderSevenPointsAndKeepsLabelsApartOnEverySheet) {
  const render::PangoTextMeasurer measurer;
  for (const SheetChart& sheet_chart : sheet_charts()) {
    // The chart's content does not depend on the paper, so it is made once and only laid out again
    // for each sheet.
    const chart::Chart chart = sheet_chart.make();
    for (const PaperSize paper :
         {PaperSize::letter, PaperSize::a4, PaperSize::a3, PaperSize::tabloid}) {
      // The trace shows the sheet as the number of its enum value.
      SCOPED_TRACE(sheet_chart.name + " on sheet " + std::to_string(static_cast<int>(paper)));
      const drawing::Scene scene = chart::layout_chart(chart, measurer, paper);
      // The sheet is optional, and the next line dereferences it.
      ASSERT_TRUE(scene.sheet);
      const drawing::Sheet& sheet = *scene.sheet;
      EXPECT_EQ(sheet.width, drawing::landscape_sheet(paper).width);
      EXPECT_EQ(sheet.height, drawing::landscape_sheet(paper).height);
      // Laid out at the sheet's drawing area: the page fills it at its own size.
      EXPECT_NEAR(sheet.scale, 1, 1e-12);
      EXPECT_NEAR(sheet.offset.x, drawing::SHEET_MARGIN, 1e-9);
      EXPECT_NEAR(sheet.offset.y, drawing::SHEET_MARGIN, 1e-9);
      // Without labels the loops below would check nothing and the test would pass.
      ASSERT_FALSE(scene.labels.empty());
      for (const drawing::Label& label : scene.labels) {
        // Font size times sheet scale is the printed size. The small allowance lets text exactly
        // at the limit pass despite rounding.
        EXPECT_GE(label.font.size * sheet.scale, drawing::SMALLEST_PRINTED_TEXT - 1e-9)
            << label.key << " \"" << label.text << "\"";
        EXPECT_TRUE(drawing::inside_page(scene, drawing::covered_box(label)))
            << label.key << " \"" << label.text << "\"";
      }
      const auto& labels = scene.labels;
      // Each pair is tested once, so 4 labels give 6 pairs. This takes in titles and axis texts,
      // and also pairs within the legend, which label_overlaps skips.
      for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
          EXPECT_FALSE(
              drawing::intersects(drawing::covered_box(labels[i]), drawing::covered_box(labels[j])))
              << labels[i].key << " \"" << labels[i].text << "\" and " << labels[j].key << " \""
              << labels[j].text << "\"";
        }
      }
      // Plot labels also keep off the markers and inside their plot areas.
      EXPECT_EQ(label_overlaps(scene, sheet_chart.marker_layers), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace heatbal::chart_testing
