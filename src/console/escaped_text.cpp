/*
 * Splits text in one pass into kept and escaped pieces for a callback, so that the string and
 * stream versions share one set of rules; the version for several lines applies the string one
 * between line feeds.
 */
#include "console/escaped_text.hpp"

#include <array>
#include <cstdio>
#include <ostream>

#include "console/utf8_text.hpp"

namespace heatbal {
namespace {

// Hands each piece of the escaped text to `append`: runs of bytes kept as they are, and the
// escape of each other byte.
template <typename Append>
void escape_pieces(std::string_view text, Append append) {
  // Reused for each escape, so append must use its view before returning.
  std::array<char, 8> escaped{};
  const auto hex = [&](unsigned char byte) {
    const int length = std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
    append(std::string_view(escaped.data(), static_cast<std::size_t>(length)));
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch == '\\') {
      // Doubled so that a backslash in the text cannot be mistaken for the start of an escape.
      append(std::string_view("\\\\"));
      ++i;
    } else if (ch < 0x20 || ch == 0x7F) {
      hex(ch);
      ++i;
    } else if (ch < 0x80) {
      append(text.substr(i, 1));
      ++i;
    } else if (const std::size_t length = utf8_sequence_length(text.substr(i));
               length > 0 && !is_utf8_c1_control(text.substr(i))) {
      append(text.substr(i, length));
      i += length;
    } else {
      // A C1 control comes here byte by byte: for C2 85 the first round writes \xC2, then 85,
      // which cannot begin a sequence, gives \x85.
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
  // A final '\n' adds no empty line, and a '\r' before it comes out as \x0D.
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
