// Writes PNG, SVG and PDF renderings of several plants' charts into the folder named by
// HEATBAL_CHART_RENDERINGS, for looking at them; skipped when it is not set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "charts/chart_plants.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "render/file_writer.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal::chart_testing {
namespace {

// Lays the chart out once and renders that one scene three times, so the files differ in format
// only. The extension is appended to the base name as text, and existing files of that name are
// replaced.
void write_renderings(const std::filesystem::path& base, const chart::Chart& chart,
                      const drawing::TextMeasurer& measurer) {
  const drawing::Scene scene = chart::layout_chart(chart, measurer);
  render::write_file_atomically(base.string() + ".png", render::render_png(scene));
  render::write_file_atomically(base.string() + ".svg", render::render_svg(scene));
  render::write_file_atomically(base.string() + ".pdf", render::render_pdf(scene));
}

TEST(ChartRenderings, WrittenForInspection) {
  const char* folder = std::getenv("HEATBAL_CHART_RENDERINGS");
  // Only an unset variable skips the test; the renderings have no expectations of their own.
  if (folder == nullptr) GTEST_SKIP() << "HEATBAL_CHART_RENDERINGS not set";
  struct Rendering {
    const char* name;
    PlantFields fields;
    Models models;
    chart::ChartUnits units;
  };
  using chart::ChartUnits;
  // Variants are given by field number: 19 is the reheat flag, 11, 13, 15 and 17 are the heater
  // pressures, 1 and 2 are boiler outlet temperature and pressure, 4 is the blowdown fraction. The
  // supercritical row's 3600 psia lies above water's critical pressure of about 3200 psia and is
  // drawn from IF97 alone.
  const Rendering renderings[] = {
      {"sample_fits", sample_fields(), Models::fits, ChartUnits::us},
      {"sample_if97", sample_fields(), Models::if97, ChartUnits::us},
      {"sample_compare", sample_fields(), Models::both, ChartUnits::us},
      {"sample_compare_si", sample_fields(), Models::both, ChartUnits::si},
      {"no_reheat", sample_with({{19, 0}}), Models::fits, ChartUnits::us},
      {"no_heaters", heater_combination(0, false), Models::both, ChartUnits::us},
      {"only_heater_3", heater_combination(0b0100, false), Models::fits, ChartUnits::si},
      {"optimized", sample_with({{11, 612}, {13, 273.8f}, {15, 55}, {17, 10.9f}}), Models::both,
       ChartUnits::us},
      {"supercritical", sample_with({{1, 1050}, {2, 3600}, {4, 0}}), Models::if97, ChartUnits::us},
  };
  const render::PangoTextMeasurer measurer;
  for (const Rendering& rendering : renderings) {
    const Balances balances = balances_of(rendering.fields);
    const chart::CycleChartInput input = input_of(balances, rendering.models, rendering.units);
    const std::filesystem::path base = std::filesystem::path(folder) / rendering.name;
    // Each of the nine rows gives two charts in three formats, 54 files, so a row's name must be
    // unique or it overwrites another's output.
    write_renderings(base.string() + "_ts", chart::temperature_entropy_chart(input), measurer);
    write_renderings(base.string() + "_hs", chart::enthalpy_entropy_chart(input), measurer);
  }
  for (const ChartUnits units : {ChartUnits::us, ChartUnits::si}) {
    // The recorded plant is the same in both rounds; units matter only when the chart is built.
    const RecordedSearch search = recorded_search(sample_fields());
    write_renderings(
        std::filesystem::path(folder) / (units == ChartUnits::us ? "search_us" : "search_si"),
        chart::search_chart(search.record, "hb.scr", units), measurer);
  }
}

}  // namespace
}  // namespace heatbal::chart_testing
