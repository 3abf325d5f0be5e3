#pragma once
// An error in a plant file, named by its place: the file, the line and column of the value (or
// of the key, or of the table a required key is missing from) and the dotted key.

#include <map>
#include <stdexcept>
#include <string>

namespace heatbal::plant_file {

// Where a key's value stands in the file; line 0: the value came from --set (or, without a
// key, the message is about the file as a whole).
struct SourcePlace {
  int line = 0;
  int column = 0;
};

// Every key the file (or a --set) gave, dotted as --set names it ("heater.2.ttd"), with the
// place of its value.
using KeyPlaces = std::map<std::string, SourcePlace>;

class PlantFileError : public std::runtime_error {
 public:
  // `file`, `key` and `message` may hold outside text: the message escapes them.
  PlantFileError(const std::string& file, SourcePlace place, const std::string& key,
                 const std::string& message);
};

// "FILE:LINE:COLUMN: KEY: MESSAGE", or "FILE: --set KEY: MESSAGE" for a value set on the
// command line, or "FILE: MESSAGE" for the file as a whole (line 0, no key); the key is left
// out when empty. Control characters are escaped.
std::string plant_file_error_text(const std::string& file, SourcePlace place,
                                  const std::string& key, const std::string& message);

}  // namespace heatbal::plant_file
