#pragma once
// Writing a plant description as a plant file: every value of the description explicitly, each
// number as the shortest text that reads back to the same double, so that reading the file
// gives the description back exactly.

#include <map>
#include <string>
#include <string_view>

#include "heatbal/plant/plant_description.hpp"

namespace heatbal::plant_file {

// A comment to write after a key's value, by dotted key ("boiler.pressure", "heater.2.ttd").
using KeyComments = std::map<std::string, std::string>;

// The plant file's text: `heading` (each line a comment) first, then the keys in the order the
// plant file documents them, with the comments given.
std::string plant_file_text(const plant::PlantDescription& plant, const KeyComments& comments = {},
                            std::string_view heading = {});

// A TOML basic string, quotes included: quotes, backslashes and control characters escaped, a
// byte that is not UTF-8 as U+FFFD.
std::string toml_string_literal(std::string_view text);

}  // namespace heatbal::plant_file
