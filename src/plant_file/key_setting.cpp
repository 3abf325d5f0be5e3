/*
 * Splits a --set argument at its first equals sign into path parts and value text, so the value
 * may hold further equals signs, and joins the parts again for messages.
 */
#include "plant_file/key_setting.hpp"

namespace heatbal::plant_file {

namespace {

bool is_key_character(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
         ch == '_';
}

}  // namespace

std::string KeySetting::key() const {
  std::string joined;
  for (const std::string& part : path) {
    if (!joined.empty()) joined += '.';
    joined += part;
  }
  return joined;
}

std::optional<KeySetting> parse_key_setting(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals + 1 == text.size()) return std::nullopt;
  KeySetting setting;
  setting.value_text = std::string(text.substr(equals + 1));
  std::string part;
  // The range includes the equals sign, which closes the last part as a dot closes the others:
  // "a..b=1", ".a=1" and "=1" all fail on an empty part.
  for (const char ch : text.substr(0, equals + 1)) {
    if (ch == '.' || ch == '=') {
      if (part.empty()) return std::nullopt;
      setting.path.push_back(std::move(part));
      part.clear();
    } else if (is_key_character(ch)) {
      part += ch;
    } else {
      return std::nullopt;
    }
  }
  return setting;
}

}  // namespace heatbal::plant_file
