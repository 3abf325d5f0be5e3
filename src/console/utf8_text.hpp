#pragma once
// Reading UTF-8 in text from outside (file names, arguments, screen files): where a
// well-formed character starts, and whether it is one of the 8-bit controls that some
// terminals act on.

#include <cstddef>
#include <string_view>

namespace heatbal {

// The length (2 to 4) of the well-formed UTF-8 sequence of a non-ASCII character at the start
// of `text`, or 0 when there is none (ASCII, a stray continuation byte, an overlong or
// surrogate form, a cut sequence).
std::size_t utf8_sequence_length(std::string_view text);

// The sequence at the start of `text` is an 8-bit control, U+0080 to U+009F (C2 80 to C2 9F).
bool is_utf8_c1_control(std::string_view text);

}  // namespace heatbal
