/*
 * Draws a sweep's chart fully in memory and only then puts the bytes in the file with one atomic
 * write, so an error while drawing leaves the file untouched. The constructor only stores its
 * arguments; check() tries the file's writability and the text measurer beforehand, and both it
 * and write() turn the render code's exceptions into ChartFileError.
 */
#include "cli/sweep_chart_file.hpp"

#include <filesystem>
#include <stdexcept>

#include "console/escaped_text.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "render/file_writer.hpp"
#include "render/image_format.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal {

// Only the last path component is kept, extension included: plants/unit1.scr gives unit1.scr.
SweepChartFile::SweepChartFile(std::string file, std::string_view screen_file,
                               chart::ChartUnits units, std::optional<drawing::PaperSize> page)
    : file_(std::move(file)),
      plant_name_(std::filesystem::path(screen_file).filename().string()),
      units_(units),
      page_(page) {}

void SweepChartFile::check() const {
  try {
    render::check_file_writable(std::filesystem::path(file_));
  } catch (const render::FileWriteError& error) {
    throw ChartFileError(escape_control_characters(error.what()));
  }
  try {
    // Built only to see whether its constructor throws; write() makes its own.
    const render::PangoTextMeasurer measurer;
  } catch (const std::runtime_error& error) {
    throw ChartFileError(escape_control_characters("cannot draw " + file_ + ": " + error.what()));
  }
}

void SweepChartFile::write(chart::SweepChartInput input) const {
  input.plant_name = plant_name_;
  input.units = units_;
  std::string bytes;
  try {
    const render::PangoTextMeasurer measurer;
    const chart::Chart chart = chart::sweep_chart(input);
    const drawing::Scene scene =
        page_ ? chart::layout_chart(chart, measurer, *page_) : chart::layout_chart(chart, measurer);
    // The file name must be one for which image_format_for yields a format, since the result is
    // dereferenced directly.
    bytes = render::render_image(scene, *render::image_format_for(std::filesystem::path(file_)),
                                 measurer);
  } catch (const std::exception& error) {
    throw ChartFileError(escape_control_characters("cannot draw " + file_ + ": " + error.what()));
  }
  try {
    render::write_file_atomically(std::filesystem::path(file_), bytes);
  } catch (const render::FileWriteError& error) {
    throw ChartFileError(escape_control_characters(error.what()));
  }
}

}  // namespace heatbal
