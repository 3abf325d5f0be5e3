/*
 * Draws a recorded heater pressure search as an image and returns its encoded bytes, which the
 * caller adds to the run's outputs. Layout and rendering share one measurer, so text is drawn with
 * the measurer it was laid out with, and a std::exception on the way becomes a ChartFileError
 * naming the chart file.
 */
#include "app/plant_search_chart.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "heatbal/chart/chart_layout.hpp"
#include "render/image_format.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal {

std::string plant_search_chart_bytes(const ChartFiles& files, const chart::SearchRecord& record,
                                     const std::string& plant_file, plant::UnitSystem units) {
  const std::string& file = files.search_chart;
  try {
    const render::PangoTextMeasurer measurer;
    const chart::ChartUnits shown =
        units == plant::UnitSystem::si ? chart::ChartUnits::si : chart::ChartUnits::us;
    drawing::Scene scene = chart::layout_chart(
        chart::search_chart(record, std::filesystem::path(plant_file).filename().string(), shown),
        measurer);
    // The sheet is optional and comes after layout, because it takes a finished scene.
    if (files.page) drawing::put_on_sheet(scene, *files.page);
    return render::render_image(scene, *render::image_format_for(std::filesystem::path(file)),
                                measurer);
  } catch (const std::exception& error) {
    throw ChartFileError("cannot draw " + file + ": " + error.what());
  }
}

}  // namespace heatbal
