#pragma once
// A key source that plays back a fixed script: the tests' keyboard, and the batch mode's.

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/key_source.hpp"

namespace heatbal {

// Raised when the program waits for a key after the script has run out, so that a test that
// expects the program to finish fails instead of hanging.
class ScriptExhausted : public std::logic_error {
 public:
  ScriptExhausted() : std::logic_error("key script exhausted while the program waits for a key") {}
};

class ScriptedKeys : public KeySource {
 public:
  ScriptedKeys() = default;

  // Appends one key text (an ordinary character or an extended key).
  ScriptedKeys& key(std::string key_text);
  // Appends each character of `text` as an ordinary key ("\r" is Enter).
  ScriptedKeys& type(std::string_view text);
  ScriptedKeys& up() { return key(extended_key(EXT_UP)); }
  ScriptedKeys& down() { return key(extended_key(EXT_DOWN)); }
  ScriptedKeys& left() { return key(extended_key(EXT_LEFT)); }
  ScriptedKeys& right() { return key(extended_key(EXT_RIGHT)); }
  ScriptedKeys& home() { return key(extended_key(EXT_HOME)); }
  ScriptedKeys& end() { return key(extended_key(EXT_END)); }
  ScriptedKeys& esc() { return key(ordinary_key(KEY_ESC)); }
  ScriptedKeys& backspace() { return key(ordinary_key(KEY_BACKSPACE)); }
  ScriptedKeys& enter() { return key(ordinary_key(KEY_ENTER)); }

  // Keys typed ahead: a non-waiting poll sees only these; the rest arrive when the program
  // waits. By default every scripted key arrives when waited for, so flushing drops nothing.
  ScriptedKeys& type_ahead(std::string key_text);

  std::size_t remaining() const { return script_.size() + ahead_.size(); }

  std::string next_key(const ScreenGrid& shown, bool wait) override;
  void short_pause(const ScreenGrid&) override {}

 private:
  std::deque<std::string> ahead_;
  std::deque<std::string> script_;
};

}  // namespace heatbal
