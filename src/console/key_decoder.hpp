#pragma once
// Turns the bytes a terminal sends into the console's key texts: one character for an ordinary
// key, or a 0 followed by the code of an extended key (see key_source.hpp).
//
// Cursor keys arrive as escape sequences that differ between terminals (Home alone may be
// ESC [ H, ESC [ 1 ~, ESC [ 7 ~ or ESC O H), so the decoder accepts every common form rather
// than relying on what the terminal description happens to list. A lone Esc is only known to be
// Esc when no further byte follows within the Esc delay; the caller reports that with
// escape_delay_passed().

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace heatbal {

class KeyDecoder {
 public:
  // One byte from the terminal.
  void feed(unsigned char byte);
  // The Esc delay has passed without a further byte: an unfinished sequence is settled as Esc
  // followed by its other bytes as ordinary keys.
  void escape_delay_passed();
  // True while the bytes fed so far may still be the start of an escape sequence.
  bool pending() const { return !sequence_.empty(); }

  bool has_key() const { return !keys_.empty(); }
  // The oldest decoded key; empty text when there is none.
  std::string take();

 private:
  void feed_ordinary(unsigned char byte);
  // Called when the sequence in sequence_ is complete.
  void finish_sequence();
  // The sequence cannot be a known one: Esc, then everything after it as ordinary keys.
  void settle_as_esc();

  std::string sequence_;  // an escape sequence in progress, starting with ESC
  std::deque<std::string> keys_;
};

// Decodes a whole byte string as if the Esc delay passed after its last byte.
std::vector<std::string> decode_keys(std::string_view bytes);

}  // namespace heatbal
