#include "console/key_decoder.hpp"

#include <algorithm>
#include <cstddef>

#include "console/key_source.hpp"

namespace heatbal {
namespace {

constexpr unsigned char ESC = 27;
constexpr unsigned char DELETE = 127;
constexpr unsigned char LINE_FEED = 10;
constexpr unsigned char BELL = 7;
constexpr unsigned char CANCEL = 24;
constexpr unsigned char SUBSTITUTE = 26;
// The bytes of a sequence kept: a longer one is no cursor key and is dropped whole once it ends.
constexpr std::size_t MAX_SEQUENCE_LENGTH = 16;
constexpr int MOUSE_REPORT_BYTES = 3;

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) begin a string.
bool is_string_introducer(unsigned char byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

bool is_final_byte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
// Parameter (digits, ';' and the like) and intermediate bytes of a control sequence.
bool is_inner_byte(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x3F;
}

// The key of a letter-terminated cursor sequence, whatever modifier parameters precede it.
std::string key_of_final_letter(char final) {
  switch (final) {
    case 'A':
      return extended_key(EXT_UP);
    case 'B':
      return extended_key(EXT_DOWN);
    case 'C':
      return extended_key(EXT_RIGHT);
    case 'D':
      return extended_key(EXT_LEFT);
    case 'H':
      return extended_key(EXT_HOME);
    case 'F':
      return extended_key(EXT_END);
    default:
      return {};
  }
}

// The key of ESC [ n ~: 1 and 7 are Home, 4 and 8 End (the vt220, rxvt and tmux numberings);
// Insert, Delete, Page Up/Down and the function keys have no meaning here.
std::string key_of_tilde_number(std::string_view params) {
  // Numbers past the few that mean a key stop growing, so that a long run of digits cannot
  // overflow.
  constexpr int NO_KEY_NUMBER = 100;
  int number = 0;
  for (char ch : params) {
    if (ch < '0' || ch > '9') break;
    number = std::min(number * 10 + (ch - '0'), NO_KEY_NUMBER);
  }
  switch (number) {
    case 1:
    case 7:
      return extended_key(EXT_HOME);
    case 4:
    case 8:
      return extended_key(EXT_END);
    default:
      return {};
  }
}

}  // namespace

void KeyDecoder::feed(unsigned char byte) {
  switch (state_) {
    case State::ground:
      if (byte == ESC) {
        sequence_.assign(1, static_cast<char>(ESC));
        overlong_ = false;
        state_ = State::escape;
      } else {
        feed_ordinary(byte);
      }
      return;
    case State::escape:
      if (byte == '[' || byte == 'O') {
        sequence_ += static_cast<char>(byte);
        state_ = State::control_sequence;
      } else if (is_string_introducer(byte)) {
        sequence_ += static_cast<char>(byte);
        state_ = State::string;
      } else {
        // Esc followed by anything else (another Esc, Alt+key) is Esc and that key.
        settle_as_esc();
        feed(byte);
      }
      return;
    case State::control_sequence:
      feed_control_sequence(byte);
      return;
    case State::mouse_report:
      if (--mouse_bytes_left_ == 0) drop_sequence();
      return;
    case State::string:
    case State::string_escape:
      feed_string(byte);
      return;
  }
}

void KeyDecoder::feed_control_sequence(unsigned char byte) {
  // ESC [ [ is the prefix of the Linux console's function keys: one more byte ends them.
  if (sequence_ == "\x1b[[" || is_final_byte(byte)) {
    if (sequence_ == "\x1b[" && byte == 'M') {
      // An X10 mouse report: three bytes of any value follow.
      state_ = State::mouse_report;
      mouse_bytes_left_ = MOUSE_REPORT_BYTES;
      return;
    }
    if (!overlong_) sequence_ += static_cast<char>(byte);
    if (sequence_ != "\x1b[[" || overlong_) finish_sequence();
  } else if (is_inner_byte(byte)) {
    if (sequence_.size() < MAX_SEQUENCE_LENGTH) {
      sequence_ += static_cast<char>(byte);
    } else {
      overlong_ = true;
    }
  } else if (bare_introducer()) {
    // Esc and an ordinary key (Alt+[), then this byte.
    settle_as_esc();
    feed(byte);
  } else {
    // A byte that cannot be inside a sequence ends it: the sequence is dropped, and the byte
    // (a control character such as Ctrl-C, or the Esc of the next sequence) counts by itself.
    drop_sequence();
    feed(byte);
  }
}

void KeyDecoder::feed_string(unsigned char byte) {
  if (state_ == State::string_escape) {
    // ESC \ ends the string; an ESC before anything else ends it and starts a new sequence.
    drop_sequence();
    if (byte != '\\') {
      feed(ESC);
      feed(byte);
    }
    return;
  }
  if (byte == ESC) {
    state_ = State::string_escape;
  } else if (byte == BELL || byte == CANCEL || byte == SUBSTITUTE) {
    drop_sequence();
  } else if (sequence_.size() < MAX_SEQUENCE_LENGTH) {
    sequence_ += static_cast<char>(byte);  // only to know that the string has begun
  }
}

void KeyDecoder::escape_delay_passed() {
  switch (state_) {
    case State::ground:
      return;
    case State::escape:
      settle_as_esc();
      return;
    case State::control_sequence:
    case State::string:
      if (bare_introducer()) {
        settle_as_esc();
      } else if (state_ == State::control_sequence) {
        drop_sequence();
      }
      return;
    case State::mouse_report:
      drop_sequence();
      return;
    case State::string_escape:
      // The user's Esc, in a string that never ended.
      drop_sequence();
      keys_.push_back(ordinary_key(static_cast<char>(ESC)));
      return;
  }
}

std::string KeyDecoder::take() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyDecoder::feed_ordinary(unsigned char byte) {
  // Backspace is 8 whether the terminal sends 8 or 127; Enter is 13 whether it sends 13 or 10.
  if (byte == DELETE) byte = KEY_BACKSPACE;
  if (byte == LINE_FEED) byte = KEY_ENTER;
  keys_.push_back(ordinary_key(static_cast<char>(byte)));
}

void KeyDecoder::finish_sequence() {
  std::string key;
  if (!overlong_) {
    const char introducer = sequence_[1];
    const char final = sequence_.back();
    const std::string_view params = std::string_view(sequence_).substr(2, sequence_.size() - 3);
    const bool private_parameters = !params.empty() && (params[0] < '0' || params[0] > ';');
    if (introducer == 'O' && final == 'M') {
      key = ordinary_key(KEY_ENTER);  // Enter on the numeric keypad
    } else if (private_parameters) {
      // ESC [ < ... M (a mouse report), ESC [ ? ... and the like are no keys.
    } else if (introducer == '[' && final == '~') {
      key = key_of_tilde_number(params);
    } else if (sequence_.compare(0, 3, "\x1b[[") != 0) {
      key = key_of_final_letter(final);
    }
  }
  drop_sequence();
  if (!key.empty()) keys_.push_back(std::move(key));
}

void KeyDecoder::settle_as_esc() {
  const std::string rest = sequence_.substr(1);
  drop_sequence();
  keys_.push_back(ordinary_key(static_cast<char>(ESC)));
  for (char ch : rest) feed_ordinary(static_cast<unsigned char>(ch));
}

void KeyDecoder::drop_sequence() {
  sequence_.clear();
  overlong_ = false;
  mouse_bytes_left_ = 0;
  state_ = State::ground;
}

std::vector<std::string> decode_keys(std::string_view bytes) {
  KeyDecoder decoder;
  for (char ch : bytes) decoder.feed(static_cast<unsigned char>(ch));
  decoder.escape_delay_passed();
  std::vector<std::string> keys;
  while (decoder.has_key()) keys.push_back(decoder.take());
  return keys;
}

}  // namespace heatbal
