/*
 * Draws the temperature-entropy and enthalpy-entropy charts of a plant balance, either one as
 * image bytes for the caller or those a run asked for as entries in its RunOutputs. Both ways
 * build the scene in plant_chart_scene and render it with the same text measurer that laid it out.
 * Nothing is written to disk here: a run's bytes wait in RunOutputs until its write is called.
 */
#include "cli/plant_chart_files.hpp"

#include <filesystem>
#include <optional>
#include <string>

#include "cli/run_outputs.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/chart/plant_cycle_charts.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal {

namespace {

drawing::Scene plant_chart_scene(CycleChartKind which, const plant::PlantBalance& balance,
                                 std::string_view plant_file, chart::ChartUnits units,
                                 std::optional<drawing::PaperSize> page,
                                 const render::PangoTextMeasurer& fonts) {
  // The input points at the balance without owning it, so the balance must outlive the layout. Of
  // the path only the last part is passed on: plants/unit1.toml gives unit1.toml.
  const chart::PlantChartInput input{&balance,
                                     std::filesystem::path(plant_file).filename().string(), units};
  drawing::Scene scene = chart::layout_chart(which == CycleChartKind::temperature_entropy
                                                 ? chart::plant_temperature_entropy_chart(input)
                                                 : chart::plant_enthalpy_entropy_chart(input),
                                             fonts);
  if (page) drawing::put_on_sheet(scene, *page);
  return scene;
}

}  // namespace

std::string plant_chart_image(CycleChartKind which, const plant::PlantBalance& balance,
                              std::string_view plant_file, chart::ChartUnits units,
                              std::optional<drawing::PaperSize> page, render::ImageFormat format) {
  const render::PangoTextMeasurer fonts;
  return render::render_image(plant_chart_scene(which, balance, plant_file, units, page, fonts),
                              format, fonts);
}

void draw_plant_charts(const ChartFiles& files, const plant::PlantBalance& balance,
                       std::string_view plant_file, RunOutputs& outputs) {
  // Leaves before the fonts are loaded, so a run without charts cannot fail on them.
  if (files.ts_chart.empty() && files.hs_chart.empty()) return;
  // Both charts share one measurer, so a failure to set it up is reported against the first file
  // asked for.
  const std::string& first = files.ts_chart.empty() ? files.hs_chart : files.ts_chart;
  std::optional<render::PangoTextMeasurer> fonts;
  try {
    fonts.emplace();
  } catch (const std::runtime_error& error) {
    throw ChartFileError("cannot draw " + first + ": " + error.what());
  }
  // Turns whatever standard exception drawing throws into a ChartFileError that names the file, so
  // the caller has one type to catch.
  const auto draw = [&](const char* option, const std::string& file, CycleChartKind which) {
    if (file.empty()) return;
    try {
      const drawing::Scene scene =
          plant_chart_scene(which, balance, plant_file, files.units, files.page, *fonts);
      // The image format is dereferenced unchecked: the file's name must already be known to give
      // one.
      outputs.add(option, file,
                  render::render_image(
                      scene, *render::image_format_for(std::filesystem::path(file)), *fonts));
    } catch (const std::exception& error) {
      throw ChartFileError("cannot draw " + file + ": " + error.what());
    }
  };
  draw("--ts-chart", files.ts_chart, CycleChartKind::temperature_entropy);
  draw("--hs-chart", files.hs_chart, CycleChartKind::enthalpy_entropy);
}

}  // namespace heatbal
