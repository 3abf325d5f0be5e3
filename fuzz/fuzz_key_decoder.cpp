// The key decoder on arbitrary terminal bytes, in two modes chosen by bit 4 of byte 0.
//
// Bytes: the low four bits of byte 0 set how many bytes arrive between two moments at which the
// Esc delay may pass (1 to 16); the rest are the bytes. Every key that comes out is an ordinary
// key (one character) or one of the extended keys the console knows, no more keys come out than
// bytes went in, and once the delay has passed nothing is pending.
//
// Sequences: byte 1 picks a kind of sequence a terminal sends (a control sequence, a mouse
// report, a string), the rest become its body, however long, and its end; the sequence arrives
// in one burst followed by "7". No ordinary key comes out of the sequence, and the "7" comes out
// by itself after it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/key_decoder.hpp"
#include "console/key_source.hpp"
#include "fuzz_checks.hpp"

namespace {

using heatbal::fuzz::require;

constexpr std::array<char, 6> EXTENDED_CODES = {heatbal::EXT_UP,   heatbal::EXT_DOWN,
                                                heatbal::EXT_LEFT, heatbal::EXT_RIGHT,
                                                heatbal::EXT_HOME, heatbal::EXT_END};

bool is_known_key(const std::string& key) {
  if (key.size() == 1) return true;
  if (key.size() != 2 || key[0] != '\0') return false;
  for (const char code : EXTENDED_CODES) {
    if (key[1] == code) return true;
  }
  return false;
}

// Takes every decoded key; returns how many there were.
std::size_t take_keys(heatbal::KeyDecoder& decoder) {
  std::size_t count = 0;
  while (decoder.has_key()) {
    const std::string key = decoder.take();
    require(is_known_key(key), "a key text the console does not know");
    ++count;
  }
  require(decoder.take().empty(), "a key taken when none was left");
  return count;
}

}  // namespace

namespace {

// The bytes of a sequence of the kind `kind` with a body made of `body`.
std::string terminal_sequence(std::uint8_t kind, const std::uint8_t* body, std::size_t size) {
  // Parameter and intermediate bytes of a control sequence, and its final byte.
  const auto inner = [](std::uint8_t byte) { return static_cast<char>(0x20 + byte % 0x20); };
  const auto final = [](std::uint8_t byte) { return static_cast<char>(0x40 + byte % 0x3F); };
  // Any byte but a string's terminators and ESC.
  const auto in_string = [](std::uint8_t byte) {
    return byte == 7 || byte == 24 || byte == 26 || byte == 27 ? 'x' : static_cast<char>(byte);
  };
  std::string bytes;
  switch (kind % 8) {
    case 0:  // ESC [ ... final
    case 1:  // ESC O ... final
    {
      bytes = kind % 8 == 0 ? "\x1b[" : "\x1bO";
      for (std::size_t i = 0; i + 1 < size; ++i) bytes += inner(body[i]);
      char last = final(size > 0 ? body[size - 1] : 0);
      // Not the keys these bytes are: ESC O M is Enter on the keypad, ESC [ M begins an X10
      // mouse report and ESC [ [ a Linux console function key, each with bytes of its own.
      if (kind % 8 == 1 && last == 'M') last = 'N';
      if (bytes == "\x1b[" && (last == 'M' || last == '[')) last = 'A';
      bytes += last;
      break;
    }
    case 2:  // an SGR mouse report
      bytes = "\x1b[<";
      for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>('0' + body[i] % 12);
      bytes += size % 2 == 0 ? 'M' : 'm';
      break;
    case 3:  // an X10 mouse report: three bytes of any value
      bytes = "\x1b[M";
      for (std::size_t i = 0; i < 3; ++i) bytes += static_cast<char>(i < size ? body[i] : 0);
      break;
    default: {  // OSC, DCS, APC, PM or SOS, ended by BEL, ESC \\, CAN or SUB
      constexpr std::array<char, 4> introducers = {']', 'P', '_', '^'};
      bytes = "\x1b";
      bytes += kind % 8 == 7 ? 'X' : introducers[kind % 8 - 4];
      for (std::size_t i = 0; i + 1 < size; ++i) bytes += in_string(body[i]);
      constexpr std::array<const char*, 4> terminators = {"\x07", "\x1b\\", "\x18", "\x1a"};
      bytes += terminators[size > 0 ? body[size - 1] % 4 : 0];
      break;
    }
  }
  return bytes;
}

void check_sequence_dropped(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = terminal_sequence(data[0], data + 1, size - 1);
  heatbal::KeyDecoder decoder;
  for (const char byte : bytes) {
    decoder.feed(static_cast<unsigned char>(byte));
    while (decoder.has_key()) {
      const std::string key = decoder.take();
      require(is_known_key(key), "a key text the console does not know");
      require(key.size() != 1, "an ordinary key out of a terminal's sequence");
    }
  }
  decoder.feed('7');
  require(decoder.take() == "7", "the key after a sequence did not come out by itself");
  require(!decoder.has_key(), "more than one key after a sequence");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if ((data[0] & 0x10) != 0) {
    if (size >= 2) check_sequence_dropped(data + 1, size - 1);
    return 0;
  }
  const std::size_t burst = static_cast<std::size_t>(data[0] % 16) + 1;
  heatbal::KeyDecoder decoder;
  std::size_t fed = 0;
  std::size_t keys = 0;
  for (std::size_t i = 1; i < size; ++i) {
    decoder.feed(data[i]);
    ++fed;
    if (fed % burst == 0) {
      decoder.escape_delay_passed();
      require(!decoder.pending(), "a sequence still pending after the Esc delay");
    }
    keys += take_keys(decoder);
  }
  decoder.escape_delay_passed();
  require(!decoder.pending(), "a sequence still pending after the Esc delay");
  keys += take_keys(decoder);
  require(keys <= fed, "more keys than bytes");
  return 0;
}
