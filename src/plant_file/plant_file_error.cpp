/*
 * Composes the text of a plant file error, choosing between a position and the --set form by
 * whether the line is above 0, and hands it to the exception type.
 */
#include "plant_file/plant_file_error.hpp"

#include "console/escaped_text.hpp"

namespace heatbal::plant_file {

std::string plant_file_error_text(const std::string& file, SourcePlace place,
                                  const std::string& key, const std::string& message) {
  std::string text = escape_control_characters(file);
  if (place.line > 0) {
    text += ':' + std::to_string(place.line) + ':' + std::to_string(place.column) + ": ";
    if (!key.empty()) text += escape_control_characters(key) + ": ";
  } else if (key.empty()) {
    text += ": ";
  } else {
    text += ": --set " + escape_control_characters(key) + ": ";
  }
  return text + escape_control_characters(message);
}

// The base class gets the finished text, so what() returns it whole; place and key are not kept as
// fields.
PlantFileError::PlantFileError(const std::string& file, SourcePlace place, const std::string& key,
                               const std::string& message)
    : std::runtime_error(plant_file_error_text(file, place, key, message)) {}

}  // namespace heatbal::plant_file
