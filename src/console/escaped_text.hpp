#pragma once
// Text from outside the program (a file name, a terminal type, a command-line argument) made
// safe to show on a terminal: no byte of it can move the cursor or start an escape sequence.

#include <iosfwd>
#include <string>
#include <string_view>

namespace heatbal {

// Control characters (0-31, 127, and the 8-bit controls 128-159 in UTF-8 or alone) as "\xNN",
// a backslash as "\\", any other byte that is not part of well-formed UTF-8 as "\xNN"; printable
// ASCII and well-formed UTF-8 stay as they are.
std::string escape_control_characters(std::string_view text);

// The same text written straight to a stream, without building a string (so that it can name a
// file after an allocation has failed).
void write_escaped(std::ostream& out, std::string_view text);

// The same for a message of several lines: each line escaped, its line end ('\n') kept.
std::string escape_control_characters_in_lines(std::string_view text);

}  // namespace heatbal
