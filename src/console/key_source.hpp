#pragma once
// Where the console's keys come from: the terminal in the real program, a script in tests.

#include <string>

#include "console/screen_grid.hpp"

namespace heatbal {

// Key texts as poll_key returns them: one character for an ordinary key, or a 0 followed by
// the code of an extended key.
inline constexpr char KEY_ESC = 27;
inline constexpr char KEY_BACKSPACE = 8;
inline constexpr char KEY_ENTER = 13;
inline constexpr char EXT_UP = 72;
inline constexpr char EXT_DOWN = 80;
inline constexpr char EXT_LEFT = 75;
inline constexpr char EXT_RIGHT = 77;
inline constexpr char EXT_HOME = 71;
inline constexpr char EXT_END = 79;

inline std::string extended_key(char code) {
  return std::string{'\0', code};
}
inline std::string ordinary_key(char ch) {
  return std::string(1, ch);
}

class KeySource {
 public:
  virtual ~KeySource() = default;

  // The next key. With `wait` false it returns at once, with an empty text when no key is
  // waiting; with `wait` true it returns only with a key. `shown` is the screen as it stands:
  // a terminal draws it before it reads.
  virtual std::string next_key(const ScreenGrid& shown, bool wait) = 0;

  // A short pause before the error report empties the keyboard, so that keys typed in the
  // moment of the failure do not answer it.
  virtual void short_pause(const ScreenGrid& shown) = 0;
};

}  // namespace heatbal
