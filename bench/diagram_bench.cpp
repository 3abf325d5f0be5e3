// Speed of drawing the sample plant's heat balance diagram, as one run of the program draws it:
// the fonts looked up (one font map for measuring and drawing), the layout, and the file's bytes.
//
//   diagram_png   the PNG (cairo's pixels, encoded with libpng)
//   diagram_svg   the SVG, written directly with its text as text
//   diagram_pdf   the PDF
//   diagram_layout  the layout alone, with the fonts already looked up

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "diagram/diagram_input_from.hpp"
#include "diagram/heat_balance_diagram.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/screen_form.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal::bench {

namespace {

// The sample reheat plant with four feedwater heaters, calculated.
diagram::DiagramInput sample_input() {
  const std::array<float, 21> sample = {0,      1000,  1450,  480000, .01f,   60,    .88f,
                                        .86f,   .985f, 1.5f,  0,      380,    .001f, 170,
                                        .0015f, 55,    .001f, 12,     .0005f, 1,     0};
  std::array<float, MAX_FIELDS + 1> field{};
  for (int k = 1; k <= 20; ++k) field[k] = sample[k];
  CalculationContext context;
  const PlantModel plant = calculate_balance(field, context);
  diagram::DiagramInput input =
      diagram::diagram_input_from(document::document_from_fits(plant), "hb.scr");
  input.notes = {"SAMPLE PLANT", "2026-12-26", "1.0.0", std::nullopt};
  return input;
}

void draw(benchmark::State& state, render::ImageFormat format) {
  const diagram::DiagramInput input = sample_input();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const render::PangoTextMeasurer measurer;
    const drawing::Scene scene = diagram::layout_heat_balance_diagram(input, {}, measurer);
    const std::string file = render::render_image(scene, format, measurer);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void diagram_png(benchmark::State& state) {
  draw(state, render::ImageFormat::png);
}
void diagram_svg(benchmark::State& state) {
  draw(state, render::ImageFormat::svg);
}
void diagram_pdf(benchmark::State& state) {
  draw(state, render::ImageFormat::pdf);
}

void diagram_layout(benchmark::State& state) {
  const diagram::DiagramInput input = sample_input();
  const render::PangoTextMeasurer measurer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(diagram::layout_heat_balance_diagram(input, {}, measurer));
  }
}

BENCHMARK(diagram_png)->Unit(benchmark::kMillisecond);
BENCHMARK(diagram_svg)->Unit(benchmark::kMillisecond);
BENCHMARK(diagram_pdf)->Unit(benchmark::kMillisecond);
BENCHMARK(diagram_layout)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace heatbal::bench
