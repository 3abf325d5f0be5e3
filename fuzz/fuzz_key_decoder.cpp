// The key decoder on arbitrary terminal bytes. Byte 0 sets how many bytes arrive between two
// moments at which the Esc delay may pass (1 to 16); the rest are the bytes. Every key that
// comes out is an ordinary key (one character) or one of the extended keys the console knows,
// no more keys come out than bytes went in, and once the delay has passed nothing is pending.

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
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
