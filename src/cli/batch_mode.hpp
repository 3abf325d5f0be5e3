#pragma once
// The command-line mode: reports and JSON for scripts, without a terminal.

#include <iosfwd>

namespace heatbal {

struct BatchOptions;

// Runs heatbal with command-line arguments (argc > 1), results written to `out` and messages
// to `err`, and returns the exit status: 0 on success, 1 after a run-time error (a diagram that
// cannot be written included), 2 for a usage error. Nothing reaches `out` unless the whole run
// succeeds, and a diagram asked for is written before anything is.
int run_batch(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The same with the options already parsed.
int run_batch(const BatchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace heatbal
