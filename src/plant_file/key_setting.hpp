#pragma once
// --set KEY=VALUE on a plant file: a dotted key (heater.3.ttd, boiler.temperature) and the
// text of its value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace heatbal::plant_file {

struct KeySetting {
  std::vector<std::string> path;  // "heater.3.ttd" -> {"heater", "3", "ttd"}
  std::string value_text;

  // The key as it was written, parts joined by dots.
  std::string key() const;
};

// "KEY=VALUE": KEY one or more parts of letters, digits and underscores joined by dots, VALUE
// any non-empty text; nothing otherwise.
std::optional<KeySetting> parse_key_setting(std::string_view text);

}  // namespace heatbal::plant_file
