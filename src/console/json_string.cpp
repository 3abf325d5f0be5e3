/*
 * Builds a JSON string literal in one pass over the bytes: those from 0x80 up are taken as whole
 * UTF-8 sequences, the ASCII ones one at a time through a switch.
 */
#include "console/json_string.hpp"

#include <array>
#include <cstdio>

#include "console/utf8_text.hpp"

namespace heatbal {
namespace {

constexpr const char* REPLACEMENT_CHARACTER = "\\ufffd";

void append_unicode_escape(std::string& out, unsigned char code) {
  std::array<char, 8> escaped{};
  std::snprintf(escaped.data(), escaped.size(), "\\u%04x", code);
  out += escaped.data();
}

}  // namespace

std::string json_string_literal(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch >= 0x80) {
      const std::size_t length = utf8_sequence_length(text.substr(i));
      if (length == 0) {
        // Only this one byte is replaced and reading resumes at the next, so two stray bytes such
        // as FF FF give two replacement characters.
        out += REPLACEMENT_CHARACTER;
        ++i;
      } else if (is_utf8_c1_control(text.substr(i))) {
        // U+0080 to U+009F, the 8-bit controls: escaped, so that no terminal acts on them.
        append_unicode_escape(out, static_cast<unsigned char>(text[i + 1]));
        i += 2;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      // The index already stands past the sequence, so the increment below must be skipped.
      continue;
    }
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (ch < 0x20 || ch == 0x7F) {
          append_unicode_escape(out, ch);
        } else {
          out += static_cast<char>(ch);
        }
    }
    ++i;
  }
  return out + "\"";
}

}  // namespace heatbal
