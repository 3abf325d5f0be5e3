/*
 * Turns a calculated balance into the bytes of an SVG, PDF or PNG image and supplies the title,
 * date and stamp that go with it. Both draw overloads put the date and version into the notes, lay
 * out a scene with the writer's one text measurer and end in image_bytes. A std::runtime_error
 * from layout or rendering leaves as a DiagramFileError that names the file. The request's file
 * has to pass diagram_file_problem before anything is drawn, since image_bytes relies on its
 * extension being known.
 */
#include "app/diagram_file.hpp"

#include <ctime>
#include <filesystem>

#include "diagram/diagram_input_from.hpp"
#include "diagram/heat_balance_diagram.hpp"
#include "diagram/plant_diagram.hpp"
#include "heatbal/version.hpp"
#include "render/file_writer.hpp"
#include "render/image_format.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal {

std::string diagram_file_problem(std::string_view file) {
  if (render::image_format_for(std::filesystem::path(file))) return {};
  return "the diagram's type follows its extension: .svg, .pdf or .png, not '" + std::string(file) +
         "'";
}

// The match is exact, so "US" yields none just as an unknown name does.
std::optional<diagram::Units> diagram_units_named(std::string_view name) {
  if (name == "us") return diagram::Units::us;
  if (name == "si") return diagram::Units::si;
  return std::nullopt;
}

std::string form_title(const ScreenForm& form) {
  if (form.line_count < 1) return {};
  // Index 1 holds the first line, so a line_count of 1 is enough to read it.
  const std::string& line = form.form_lines[1];
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  // The check above found a character to keep, so the backward search finds one too. For "  Unit 2
  // \r" first is 2 and the last is 7, which gives the 6 characters of "Unit 2".
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

std::string diagram_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  char text[16];
  // strftime returns 0 when the text does not fit, and the buffer's content is then unspecified.
  // The usual date takes 10 characters and the terminator.
  if (std::strftime(text, sizeof text, "%Y-%m-%d", &local) == 0) return {};
  return text;
}

diagram::OptimizedStamp optimized_stamp(const document::BalanceDocument& start,
                                        const document::BalanceDocument& final) {
  // The stamp is filled by position: both heat rates, then both outputs, the start before the
  // final in each pair.
  const plant::Totals& from = start.balance.totals;
  const plant::Totals& to = final.balance.totals;
  return {from.gross_heat_rate, to.gross_heat_rate, from.generator_output, to.generator_output};
}

// The try covers the member initializers, where measurer_ is built. The handler has to use the
// parameter, because request_ is already destroyed when it runs.
DiagramFileWriter::DiagramFileWriter(const DiagramRequest& request) try : request_(request) {
} catch (const std::runtime_error& error) {
  // The text measurer found no usable font; the message names the package to install.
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

std::string DiagramFileWriter::draw(const document::BalanceDocument& plant,
                                    std::string_view screen_file,
                                    diagram::DiagramNotes notes) const {
  return draw_input(diagram::diagram_input_from(plant, plant_file_name(screen_file)),
                    std::move(notes));
}

std::string DiagramFileWriter::draw_input(diagram::DiagramInput input,
                                          diagram::DiagramNotes notes) const {
  // Overwrites a date or version the caller set; it must come before the notes are moved into the
  // input.
  notes.date = diagram_date();
  notes.program_version = VERSION;
  input.notes = std::move(notes);
  try {
    const diagram::DiagramOptions options{request_.units};
    const drawing::Scene scene =
        request_.page
            ? diagram::layout_heat_balance_diagram(input, options, measurer_, *request_.page)
            : diagram::layout_heat_balance_diagram(input, options, measurer_);
    return image_bytes(scene);
  } catch (const std::runtime_error& error) {
    throw DiagramFileError("cannot draw " + request_.file + ": " + error.what());
  }
}

std::string DiagramFileWriter::draw(const plant::PlantDescription& plant,
                                    const plant::PlantBalance& balance, std::string_view plant_file,
                                    diagram::DiagramNotes notes) const {
  notes.date = diagram_date();
  notes.program_version = VERSION;
  // The summary takes the notes over, so they are complete by now and not used again below.
  const diagram::DiagramInput summary =
      diagram::plant_diagram_summary(plant, balance, plant_file_name(plant_file), std::move(notes));
  try {
    const diagram::DiagramOptions options{request_.units};
    const drawing::Scene scene =
        request_.page ? diagram::layout_plant_diagram(plant, balance, summary, options, measurer_,
                                                      *request_.page)
                      : diagram::layout_plant_diagram(plant, balance, summary, options, measurer_);
    return image_bytes(scene);
  } catch (const std::runtime_error& error) {
    throw DiagramFileError("cannot draw " + request_.file + ": " + error.what());
  }
}

std::string DiagramFileWriter::image_bytes(const drawing::Scene& scene) const {
  // The optional format is dereferenced untested: an extension that diagram_file_problem refuses
  // would be undefined behaviour here.
  return render::render_image(
      scene, *render::image_format_for(std::filesystem::path(request_.file)), measurer_);
}

}  // namespace heatbal
