#pragma once
// Writing the batch mode's output to standard output, with the outcomes a Unix tool has.

#include <iosfwd>
#include <string_view>

namespace heatbal {

// The status of a run whose reader closed the pipe early: the one a shell reports for a
// program that SIGPIPE ended (128 + 13).
inline constexpr int EXIT_CLOSED_PIPE = 141;

// Writes the whole text to the file descriptor. Returns 0 when it was written; after a failed
// write (a full disk, `> /dev/full`) a message on `err` and 1; when the reader has closed the
// pipe (EPIPE: SIGPIPE is ignored, or it would have ended the program already) nothing on
// `err` and EXIT_CLOSED_PIPE.
int write_output(int descriptor, std::string_view text, std::ostream& err);

}  // namespace heatbal
