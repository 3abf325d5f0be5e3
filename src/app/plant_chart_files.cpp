/*
 * Turns a plant balance into up to two chart images and adds them to the run's outputs. Each chart
 * goes from chart data through layout, and an optional sheet, to encoded image bytes. One text
 * measurer serves layout and rendering of both charts, and a std::exception raised on the way
 * comes out as a ChartFileError naming the file.
 */
#include "app/plant_chart_files.hpp"

#include <filesystem>
#include <optional>
#include <string>

#include "app/run_outcome.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/chart/plant_cycle_charts.hpp"
#include "render/image_format.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal {

void draw_plant_charts(const ChartFiles& files, const plant::PlantBalance& balance,
                       std::string_view plant_file, app::OutputFiles& outputs) {
  if (files.ts_chart.empty() && files.hs_chart.empty()) return;
  const std::string& first = files.ts_chart.empty() ? files.hs_chart : files.ts_chart;
  // Constructed only after the early return, so a run without these charts needs no fonts here. A
  // font failure belongs to no single chart, so its message names the first file asked for.
  std::optional<render::PangoTextMeasurer> fonts;
  try {
    fonts.emplace();
  } catch (const std::runtime_error& error) {
    throw ChartFileError("cannot draw " + first + ": " + error.what());
  }
  const chart::PlantChartInput input{
      &balance, std::filesystem::path(plant_file).filename().string(), files.units};
  const auto draw = [&](const char* option, const std::string& file, auto make_chart) {
    if (file.empty()) return;
    try {
      drawing::Scene scene = chart::layout_chart(make_chart(input), *fonts);
      if (files.page) drawing::put_on_sheet(scene, *files.page);
      outputs.add(option, file,
                  render::render_image(
                      scene, *render::image_format_for(std::filesystem::path(file)), *fonts));
    } catch (const std::exception& error) {
      throw ChartFileError("cannot draw " + file + ": " + error.what());
    }
  };
  draw("--ts-chart", files.ts_chart, chart::plant_temperature_entropy_chart);
  draw("--hs-chart", files.hs_chart, chart::plant_enthalpy_entropy_chart);
}

}  // namespace heatbal
