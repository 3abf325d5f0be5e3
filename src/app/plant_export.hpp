#pragma once
// --export-plant OUT: the plant of the run written as a plant file, whole or not at all.

#include <stdexcept>
#include <string>
#include <string_view>

#include "heatbal/plant/plant_description.hpp"
#include "heatbal/screen_form.hpp"
#include "plant_file/plant_file_writer.hpp"

namespace heatbal {

// A plant file that could not be written; the message names the file and the reason.
class PlantExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The comment of every key of the classic plant's file: the screen field its value came from,
// or the classic constant it is.
plant_file::KeyComments classic_plant_comments();

// Writes `plant` to `out` as a plant file headed by `heading`. Throws PlantExportError; `out`
// is then as it was.
void write_plant_file(const std::string& out, const plant::PlantDescription& plant,
                      const plant_file::KeyComments& comments, std::string_view heading);

// The heading of a plant file's --export-plant: "The plant of FILE[ with its --set values],
// every value written out."
std::string plant_file_export_heading(std::string_view plant_file, bool with_settings);

// The plant file of the classic plant of the form's field values (after --set), each value
// commented with its screen field: what export_classic_plant writes. Throws
// plant::PlantCycleError on a non-finite field.
std::string classic_plant_file_text(const ScreenForm& form, std::string_view screen_file);

// Writes the classic plant of the form's field values (after --set) to `out`, each value
// commented with its screen field. Throws PlantExportError.
void export_classic_plant(const std::string& out, const ScreenForm& form,
                          std::string_view screen_file);

}  // namespace heatbal
