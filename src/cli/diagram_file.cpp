/*
 * Draws a heat balance diagram for either property model and writes it to the requested file. Both
 * draw overloads reduce their balance to a DiagramInput and meet in draw_input, which lays out the
 * scene and renders it to bytes; write passes those bytes to write_bytes. Failures of fonts,
 * layout, rendering and writing leave as DiagramFileError, so a caller has one type to catch.
 */
#include "cli/diagram_file.hpp"

#include <filesystem>

#include "diagram/diagram_input_from.hpp"
#include "diagram/heat_balance_diagram.hpp"
#include "render/file_writer.hpp"
#include "render/image_format.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal {

std::string diagram_file_problem(std::string_view file) {
  if (render::image_format_for(std::filesystem::path(file))) return {};
  return "the diagram's type follows its extension: .svg, .pdf or .png, not '" + std::string(file) +
         "'";
}

std::optional<diagram::Units> diagram_units_named(std::string_view name) {
  if (name == "us") return diagram::Units::us;
  if (name == "si") return diagram::Units::si;
  return std::nullopt;
}

// The try covers the member initializers too. The handler reads the parameter `request`, because
// the members are already destroyed when it runs.
DiagramFileWriter::DiagramFileWriter(const DiagramRequest& request) try : request_(request) {
} catch (const std::runtime_error& error) {
  // The text measurer found no fonts.
  throw DiagramFileError("cannot draw " + request.file + ": " + error.what());
}

std::string DiagramFileWriter::plant_file_name(std::string_view screen_file) {
  return std::filesystem::path(screen_file).filename().string();
}

void DiagramFileWriter::check_writable() const {
  try {
    render::check_file_writable(request_.file);
  } catch (const render::FileWriteError& error) {
    throw DiagramFileError(error.what());
  }
}

// The image is complete in memory before the file is touched, so a failed drawing leaves an
// earlier diagram in place.
void DiagramFileWriter::write(const PlantModel& plant, std::string_view screen_file) const {
  write_bytes(draw(plant, screen_file));
}

void DiagramFileWriter::write(const If97Balance& plant, std::string_view screen_file) const {
  write_bytes(draw(plant, screen_file));
}

std::string DiagramFileWriter::draw(const PlantModel& plant, std::string_view screen_file) const {
  return draw_input(diagram::diagram_input_from(plant, plant_file_name(screen_file)));
}

std::string DiagramFileWriter::draw(const If97Balance& plant, std::string_view screen_file) const {
  return draw_input(diagram::diagram_input_from(plant, plant_file_name(screen_file)));
}

std::string DiagramFileWriter::draw_input(const diagram::DiagramInput& input) const {
  try {
    const drawing::Scene scene =
        diagram::layout_heat_balance_diagram(input, {request_.units}, measurer_);
    // The dereference needs a file name that diagram_file_problem accepts; an empty optional here
    // would not become a DiagramFileError.
    return render::render_image(scene,
                                *render::image_format_for(std::filesystem::path(request_.file)));
  } catch (const std::runtime_error& error) {
    throw DiagramFileError("cannot draw " + request_.file + ": " + error.what());
  }
}

void DiagramFileWriter::write_bytes(const std::string& bytes) const {
  try {
    render::write_file_atomically(std::filesystem::path(request_.file), bytes);
  } catch (const render::FileWriteError& error) {
    throw DiagramFileError(error.what());
  }
}

}  // namespace heatbal
