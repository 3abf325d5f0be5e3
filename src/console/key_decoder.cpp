#include "console/key_decoder.hpp"

#include <algorithm>
#include <cstddef>

#include "console/key_source.hpp"

namespace heatbal {
namespace {

constexpr unsigned char ESC = 27;
constexpr unsigned char DELETE = 127;
constexpr unsigned char LINE_FEED = 10;
// Longer sequences than this are not cursor keys; they are dropped whole.
constexpr std::size_t MAX_SEQUENCE_LENGTH = 16;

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
  if (sequence_.empty()) {
    if (byte == ESC) {
      sequence_.assign(1, static_cast<char>(ESC));
    } else {
      feed_ordinary(byte);
    }
    return;
  }
  if (sequence_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      sequence_ += static_cast<char>(byte);
    } else {
      // Esc followed by anything else (another Esc, Alt+key) is Esc and that key.
      settle_as_esc();
      feed(byte);
    }
    return;
  }
  const bool linux_function_key = sequence_ == "\x1b[[";
  if (linux_function_key || is_final_byte(byte)) {
    sequence_ += static_cast<char>(byte);
    // ESC [ [ is the prefix of the Linux console's function keys: one more byte ends them.
    if (sequence_ != "\x1b[[") finish_sequence();
  } else if (is_inner_byte(byte) && sequence_.size() < MAX_SEQUENCE_LENGTH) {
    sequence_ += static_cast<char>(byte);
  } else if (is_inner_byte(byte)) {
    sequence_.clear();
  } else {
    // A control character cannot be inside a sequence: what came before was typed.
    settle_as_esc();
    feed(byte);
  }
}

void KeyDecoder::escape_delay_passed() {
  if (pending()) settle_as_esc();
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
  const char introducer = sequence_[1];
  const char final = sequence_.back();
  const std::string_view params = std::string_view(sequence_).substr(2, sequence_.size() - 3);
  std::string key;
  if (introducer == 'O' && final == 'M') {
    key = ordinary_key(KEY_ENTER);  // Enter on the numeric keypad
  } else if (introducer == '[' && final == '~') {
    key = key_of_tilde_number(params);
  } else if (sequence_.compare(0, 3, "\x1b[[") != 0) {
    key = key_of_final_letter(final);
  }
  sequence_.clear();
  if (!key.empty()) keys_.push_back(std::move(key));
}

void KeyDecoder::settle_as_esc() {
  const std::string rest = sequence_.substr(1);
  sequence_.clear();
  keys_.push_back(ordinary_key(static_cast<char>(ESC)));
  for (char ch : rest) feed_ordinary(static_cast<unsigned char>(ch));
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
