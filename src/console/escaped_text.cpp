#include "console/escaped_text.hpp"

#include <array>
#include <cstdio>
#include <ostream>

namespace heatbal {
namespace {

// The length of the well-formed UTF-8 sequence of a printable character at the start of `text`
// (an 8-bit control, U+0080 to U+009F, does not count), or 0.
std::size_t printable_utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    if (lead == 0xC2) low = 0xA0;  // C2 80 to C2 9F are the 8-bit controls
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// Hands each piece of the escaped text to `append`: runs of bytes kept as they are, and the
// escape of each other byte.
template <typename Append>
void escape_pieces(std::string_view text, Append append) {
  std::array<char, 8> escaped{};
  const auto hex = [&](unsigned char byte) {
    const int length = std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
    append(std::string_view(escaped.data(), static_cast<std::size_t>(length)));
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch == '\\') {
      append(std::string_view("\\\\"));
      ++i;
    } else if (ch < 0x20 || ch == 0x7F) {
      hex(ch);
      ++i;
    } else if (ch < 0x80) {
      append(text.substr(i, 1));
      ++i;
    } else if (const std::size_t length = printable_utf8_length(text.substr(i))) {
      append(text.substr(i, length));
      i += length;
    } else {
      hex(ch);
      ++i;
    }
  }
}

}  // namespace

std::string escape_control_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  escape_pieces(text, [&](std::string_view piece) { out.append(piece); });
  return out;
}

void write_escaped(std::ostream& out, std::string_view text) {
  escape_pieces(text, [&](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
}

std::string escape_control_characters_in_lines(std::string_view text) {
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      out += escape_control_characters(text.substr(start));
      break;
    }
    out += escape_control_characters(text.substr(start, end - start)) + '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace heatbal
