// The diagram on a sheet of paper: on every sheet no text prints under 7 pt, and the drawing
// lies within the sheet's margin.

#include <gtest/gtest.h>

#include "diagram/diagram_plants.hpp"
#include "diagram/heat_balance_diagram.hpp"
#include "drawing/scene_geometry.hpp"
#include "render/pango_text_measurer.hpp"

namespace heatbal::diagram {
namespace {

using drawing::PaperSize;

TEST(DiagramPage, NoTextPrintsUnderSevenPointsOnAnySheet) {
  const render::PangoTextMeasurer measurer;
  const DiagramInput input =
      diagram_testing::balanced_input(diagram_testing::sample_fields(), "hb.scr");
  // The drawing's own size prints 6.5 pt text at 6.5 pt; on a sheet it is scaled down.
  ASSERT_LT(drawing::smallest_text_size(layout_heat_balance_diagram(input, {}, measurer)), 7);
  for (const PaperSize paper :
       {PaperSize::letter, PaperSize::a4, PaperSize::a3, PaperSize::tabloid}) {
    const drawing::Scene scene = layout_heat_balance_diagram(input, {}, measurer, paper);
    ASSERT_TRUE(scene.sheet);
    const drawing::Sheet& sheet = *scene.sheet;
    const drawing::Sheet expected = drawing::landscape_sheet(paper);
    EXPECT_EQ(sheet.width, expected.width);
    EXPECT_EQ(sheet.height, expected.height);
    EXPECT_GT(sheet.width, sheet.height);
    EXPECT_GE(drawing::smallest_text_size(scene) * sheet.scale,
              drawing::SMALLEST_PRINTED_TEXT - 1e-9)
        << static_cast<int>(paper);
    EXPECT_GE(sheet.offset.x, drawing::SHEET_MARGIN - 1e-9);
    EXPECT_GE(sheet.offset.y, drawing::SHEET_MARGIN - 1e-9);
    EXPECT_LE(sheet.offset.x + scene.width * sheet.scale,
              sheet.width - drawing::SHEET_MARGIN + 1e-9);
    EXPECT_LE(sheet.offset.y + scene.height * sheet.scale,
              sheet.height - drawing::SHEET_MARGIN + 1e-9);
  }
}

// On every sheet, for the sample and classic plants without reheat, with heaters absent, in SI
// and after the optimizer: text prints at 7 pt or more and every label lies on the page.
TEST(DiagramPage, EveryPlantPrintsItsTextAtSevenPointsOrMoreOnEverySheet) {
  const render::PangoTextMeasurer measurer;
  using diagram_testing::balanced_input;
  using diagram_testing::heater_combination;
  struct Plant {
    const char* name;
    DiagramInput input;
    Units units;
  };
  DiagramInput stamped = diagram_testing::optimized_input(diagram_testing::sample_fields());
  stamped.notes = {
      "SAMPLE PLANT  -  REHEAT UNIT WITH FOUR FEEDWATER HEATERS", "2026-12-26", "1.0.0",
      OptimizedStamp{9351.13, *stamped.gross_heat_rate, 74876.4, *stamped.generator_output}};
  const Plant plants[] = {
      {"sample", balanced_input(diagram_testing::sample_fields()), Units::us},
      {"sample_si", balanced_input(diagram_testing::sample_fields()), Units::si},
      {"no_reheat", balanced_input(heater_combination(0b1111, false)), Units::us},
      {"heaters_1_and_4_absent", balanced_input(heater_combination(0b0110, true)), Units::us},
      {"heaters_none", balanced_input(heater_combination(0, false)), Units::si},
      {"stamped", stamped, Units::us},
  };
  for (const Plant& plant : plants) {
    for (const PaperSize paper :
         {PaperSize::letter, PaperSize::a4, PaperSize::a3, PaperSize::tabloid}) {
      SCOPED_TRACE(std::string(plant.name) + " on sheet " +
                   std::to_string(static_cast<int>(paper)));
      const drawing::Scene scene =
          layout_heat_balance_diagram(plant.input, {plant.units}, measurer, paper);
      ASSERT_TRUE(scene.sheet);
      for (const drawing::Label& label : scene.labels) {
        EXPECT_GE(label.font.size * scene.sheet->scale, drawing::SMALLEST_PRINTED_TEXT - 1e-9)
            << label.key;
        EXPECT_TRUE(drawing::inside_page(scene, drawing::covered_box(label))) << label.key;
      }
    }
  }
}

TEST(PaperSize, NamesTheFourSheets) {
  EXPECT_EQ(drawing::paper_size_named("letter"), PaperSize::letter);
  EXPECT_EQ(drawing::paper_size_named("a4"), PaperSize::a4);
  EXPECT_EQ(drawing::paper_size_named("a3"), PaperSize::a3);
  EXPECT_EQ(drawing::paper_size_named("tabloid"), PaperSize::tabloid);
  EXPECT_EQ(drawing::paper_size_named("A4"), std::nullopt);
  EXPECT_EQ(drawing::paper_size_named("legal"), std::nullopt);
}

}  // namespace
}  // namespace heatbal::diagram
