// Writes PNG and SVG renderings of several plants' diagrams into the folder named by
// HEATBAL_DIAGRAM_RENDERINGS, for looking at them; skipped when it is not set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "diagram/diagram_plants.hpp"
#include "diagram/heat_balance_diagram.hpp"
#include "render/file_writer.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal::diagram_testing {
namespace {

// Nothing here judges the drawings: the test passes as long as each balance, layout and file write
// completes without throwing.
TEST(DiagramRenderings, WrittenForInspection) {
  const char* folder = std::getenv("HEATBAL_DIAGRAM_RENDERINGS");
  if (folder == nullptr) GTEST_SKIP() << "HEATBAL_DIAGRAM_RENDERINGS not set";
  struct Rendering {
    const char* name;
    PlantFields fields;
    diagram::Units units;
  };
  // The name becomes the file name, so two rows with the same name would overwrite each other's
  // files. In heater_combination the lowest bit stands for heater 1: 0b0101 sets bits 0 and 2,
  // which keeps heaters 1 and 3, and 0b1001 keeps 1 and 4.
  const Rendering renderings[] = {
      {"sample_us", sample_fields(), diagram::Units::us},
      {"sample_si", sample_fields(), diagram::Units::si},
      {"without_heaters_2_and_4", heater_combination(0b0101, false), diagram::Units::us},
      {"no_reheat", sample_with({{19, 0}}), diagram::Units::us},
      {"no_heaters", heater_combination(0, false), diagram::Units::us},
      {"huge_flow", sample_with({{3, 1e8f}}), diagram::Units::us},
      {"optimized", sample_with({{11, 612}, {13, 273.8f}, {15, 55}, {17, 10.9f}}),
       diagram::Units::us},
      {"only_heater_3", heater_combination(0b0100, false), diagram::Units::us},
      {"heaters_2_3_reheat", heater_combination(0b0110, true), diagram::Units::us},
      {"no_leakoff", sample_with({{12, 0}, {14, 0}, {16, 0}, {18, 0}}), diagram::Units::us},
      {"leakoff_of_an_absent_heater", sample_with({{11, 0}, {14, 0}, {16, 0}, {18, 0}}),
       diagram::Units::us},
      {"heaters_1_4_no_reheat", heater_combination(0b1001, false), diagram::Units::us},
      {"tiny_condenser_pressure", sample_with({{9, 0.2f}}), diagram::Units::si},
  };
  const render::PangoTextMeasurer measurer;
  for (const Rendering& rendering : renderings) {
    // The fields are balanced first and the layout draws the result. One scene then feeds the
    // three renderers, so a difference between the files of one row comes from a renderer and not
    // from the layout.
    const auto scene = diagram::layout_heat_balance_diagram(
        balanced_input(rendering.fields, "hb.scr"), {rendering.units}, measurer);
    // The endings are appended to the plain text of the path, giving for example sample_us.png,
    // sample_us.svg and sample_us.pdf.
    const std::filesystem::path base = std::filesystem::path(folder) / rendering.name;
    render::write_file_atomically(base.string() + ".png", render::render_png(scene));
    render::write_file_atomically(base.string() + ".svg", render::render_svg(scene));
    render::write_file_atomically(base.string() + ".pdf", render::render_pdf(scene));
  }
}

}  // namespace
}  // namespace heatbal::diagram_testing
