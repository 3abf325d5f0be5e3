#pragma once
// The heat balance diagram as a file: which file and units the command line asks for, and the
// bytes of a calculated plant's diagram for it.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "diagram/diagram_input.hpp"
#include "diagram/diagram_options.hpp"
#include "drawing/paper.hpp"
#include "heatbal/document/balance_document.hpp"
#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/plant/plant_description.hpp"
#include "heatbal/screen_form.hpp"
#include "render/pango_text_measurer.hpp"

namespace heatbal {

// --diagram OUT and --units.
struct DiagramRequest {
  std::string file;
  diagram::Units units = diagram::Units::us;
  std::optional<drawing::PaperSize> page;  // --page; none: the drawing's own size
};

// Why OUT cannot name a diagram (its type follows the extension .svg, .pdf or .png); empty
// when it can.
std::string diagram_file_problem(std::string_view file);

// The units named "us" or "si"; none for any other text.
std::optional<diagram::Units> diagram_units_named(std::string_view name);

// A diagram that could not be drawn or written; the message names the file.
class DiagramFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The date the diagram is stamped with: today's in the local time zone, as 2026-12-26.
std::string diagram_date();

// The form's title as the diagram shows it: the screen file's first line, trimmed.
std::string form_title(const ScreenForm& form);

// The stamp of a plant that the optimizer's search took from `start` to `final`.
diagram::OptimizedStamp optimized_stamp(const document::BalanceDocument& start,
                                        const document::BalanceDocument& final);

class DiagramFileWriter {
 public:
  // The request's file must pass diagram_file_problem. Throws DiagramFileError when there is
  // no font to measure text with.
  explicit DiagramFileWriter(const DiagramRequest& request);

  // Throws DiagramFileError when the file's folder is missing or not writable.
  void check_writable() const;

  // The file's bytes of the plant's diagram, named after the screen file it was loaded from;
  // the drawing names the document's property model. `notes` give the form's title and, after
  // the optimizer, the stamp; the date and the program's version are the writer's own. Throws
  // DiagramFileError when it cannot be drawn. (A front-end writes the bytes:
  // cli/diagram_output.hpp.)
  std::string draw(const document::BalanceDocument& plant, std::string_view screen_file,
                   diagram::DiagramNotes notes = {}) const;

  // The diagram of a plant file's balance, laid out from its own heaters and streams.
  std::string draw(const plant::PlantDescription& plant, const plant::PlantBalance& balance,
                   std::string_view plant_file, diagram::DiagramNotes notes = {}) const;

  const DiagramRequest& request() const { return request_; }

 private:
  static std::string plant_file_name(std::string_view screen_file);
  std::string draw_input(diagram::DiagramInput input, diagram::DiagramNotes notes) const;
  std::string image_bytes(const drawing::Scene& scene) const;

  DiagramRequest request_;
  render::PangoTextMeasurer measurer_;
};

}  // namespace heatbal
