#pragma once
// How a typed answer line becomes the answer of a prompt: trimming and quote handling.

#include <optional>
#include <string>
#include <string_view>

namespace heatbal {

// The longest answer a prompt accepts; further characters are not taken.
inline constexpr std::size_t MAX_ANSWER_LENGTH = 255;

// Leading blanks, tabs and line feeds are skipped. An answer that starts with a double quote
// is the text up to the closing quote (or to the end of the line when none follows); only
// blanks may follow that quote. Otherwise the answer is the rest of the line with trailing
// blanks dropped, and a comma in it is not allowed; a quote after its first character is an
// ordinary character. Returns nothing when the line must be typed again.
std::optional<std::string> interpret_answer(std::string_view line);

}  // namespace heatbal
