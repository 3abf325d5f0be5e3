/*
 * Renders the whole image before it touches the file, so a failed drawing leaves the old one, and
 * turns a write error into the DiagramFileError its callers expect.
 */
#include "cli/diagram_output.hpp"

#include <filesystem>
#include <utility>

#include "render/file_writer.hpp"

namespace heatbal {

void write_diagram(const DiagramFileWriter& writer, const document::BalanceDocument& plant,
                   std::string_view screen_file, diagram::DiagramNotes notes) {
  const std::string bytes = writer.draw(plant, screen_file, std::move(notes));
  try {
    render::write_file_atomically(std::filesystem::path(writer.request().file), bytes);
  } catch (const render::FileWriteError& error) {
    throw DiagramFileError(error.what());
  }
}

}  // namespace heatbal
