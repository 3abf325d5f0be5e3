#pragma once
// --export-plant OUT: the plant of the run as a plant file's text, which the run's outputs
// write whole or not at all.

#include <string>
#include <string_view>

#include "heatbal/plant/plant_description.hpp"
#include "heatbal/screen_form.hpp"
#include "plant_file/plant_file_writer.hpp"

namespace heatbal {

// The comment of every key of the classic plant's file: the screen field its value came from,
// or the classic constant it is.
plant_file::KeyComments classic_plant_comments();

// The heading of a plant file's --export-plant: "The plant of FILE[ with its --set values],
// every value written out."
std::string plant_file_export_heading(std::string_view plant_file, bool with_settings);

// The plant file of the classic plant of the form's field values (after --set), each value
// commented with its screen field. Throws plant::PlantCycleError on a non-finite field.
std::string classic_plant_file_text(const ScreenForm& form, std::string_view screen_file);

}  // namespace heatbal
