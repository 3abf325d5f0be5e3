/*
 * Feeds keys from two queues, turning to script_ only once ahead_ is empty.
 */
#include "support/scripted_keys.hpp"

#include <utility>

namespace heatbal {

ScriptedKeys& ScriptedKeys::key(std::string key_text) {
  script_.push_back(std::move(key_text));
  return *this;
}

ScriptedKeys& ScriptedKeys::type(std::string_view text) {
  for (char ch : text) script_.push_back(ordinary_key(ch));
  return *this;
}

ScriptedKeys& ScriptedKeys::type_ahead(std::string key_text) {
  ahead_.push_back(std::move(key_text));
  return *this;
}

std::string ScriptedKeys::next_key(const ScreenGrid&, bool wait) {
  std::deque<std::string>& source = !ahead_.empty() ? ahead_ : script_;
  // A poll that does not wait gets an empty text here, even when the script has run out; only a
  // waiting call can throw.
  if (&source == &script_ && !wait) return {};
  if (source.empty()) throw ScriptExhausted();
  std::string key_text = std::move(source.front());
  source.pop_front();
  return key_text;
}

}  // namespace heatbal
