#pragma once
// Turns the bytes a terminal sends into the console's key texts: one character for an ordinary
// key, or a 0 followed by the code of an extended key (see key_source.hpp).
//
// Cursor keys arrive as escape sequences that differ between terminals (Home alone may be
// ESC [ H, ESC [ 1 ~, ESC [ 7 ~ or ESC O H), so the decoder accepts every common form rather
// than relying on what the terminal description happens to list. A lone Esc is only known to be
// Esc when no further byte follows within the Esc delay; the caller reports that with
// escape_delay_passed().
//
// Whatever else a terminal sends is dropped whole, however long it is, and no byte of it becomes
// a typed key: a control sequence (ESC [ or ESC O, parameter and intermediate bytes, a final
// byte), a mouse report (ESC [ < ... M or m, and ESC [ M with its three bytes), and a string
// (OSC ESC ], DCS ESC P, APC ESC _, PM ESC ^, SOS ESC X) up to its terminator (ESC \, BEL, CAN or
// SUB). Only the first few bytes of a sequence are kept, so memory stays bounded.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace heatbal {

class KeyDecoder {
 public:
  // One byte from the terminal.
  void feed(unsigned char byte);
  // The Esc delay has passed without a further byte: a lone Esc is Esc, ESC and an introducer
  // alone are Esc and that key, a sequence cut short is dropped. A string goes on to its
  // terminator (ESC and the delay end it too, as the Esc key).
  void escape_delay_passed();
  // True while the bytes fed so far wait on the Esc delay to be settled.
  bool pending() const {
    return state_ != State::ground && !(state_ == State::string && sequence_.size() > 2);
  }

  bool has_key() const { return !keys_.empty(); }
  // The oldest decoded key; empty text when there is none.
  std::string take();

 private:
  enum class State {
    ground,            // between keys
    escape,            // ESC seen
    control_sequence,  // ESC [ or ESC O and what followed
    mouse_report,      // ESC [ M: three bytes follow
    string,            // a string up to its terminator
    string_escape,     // ESC inside a string: ESC \ ends it
  };

  void feed_ordinary(unsigned char byte);
  void feed_control_sequence(unsigned char byte);
  void feed_string(unsigned char byte);
  // Called when the sequence in sequence_ is complete.
  void finish_sequence();
  // The sequence cannot be a known one: Esc, then everything after it as ordinary keys.
  void settle_as_esc();
  // The sequence so far is dropped without a key.
  void drop_sequence();
  // Only ESC and the introducer came: the bytes may still be Esc and a typed key (Alt+[).
  bool bare_introducer() const { return sequence_.size() == 2 && !overlong_; }

  State state_ = State::ground;
  std::string sequence_;   // the escape sequence in progress, from ESC, its first bytes only
  bool overlong_ = false;  // more bytes came than sequence_ keeps: the sequence is no key
  int mouse_bytes_left_ = 0;
  std::deque<std::string> keys_;
};

// Decodes a whole byte string as if the Esc delay passed after its last byte.
std::vector<std::string> decode_keys(std::string_view bytes);

}  // namespace heatbal
