#pragma once
// The command-line mode: reports and JSON for scripts, without a terminal.

#include <iosfwd>

namespace heatbal {

// Runs heatbal with command-line arguments (argc > 1) and returns the exit status:
// 0 on success, 1 after a run-time error, 2 for a usage error.
int run_batch(int argc, char** argv);

// The same, with results written to `out` and messages to `err`; nothing reaches `out` unless
// the whole run succeeds.
int run_batch(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace heatbal
