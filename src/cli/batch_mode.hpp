#pragma once
// The command-line mode: reports and JSON for scripts, without a terminal.

#include <iosfwd>
#include <optional>
#include <string>

#include "cli/batch_options.hpp"

namespace heatbal {

// The outcome of a batch run: the exit status (0 on success, 1 after an error, 2 for a usage
// error) and, on success, the whole standard output.
struct BatchResult {
  int status = EXIT_BATCH_OK;
  std::string output;
};

// Runs the batch mode: the application layer's run of the request (app/batch_run.hpp), whose
// warnings and errors go to `err` (one line each, "heatbal: FILE: ..."); the output is
// returned, not written. Every failure, an allocation failure included, is a
// message and status 1; nothing is output unless the whole run succeeds. The files of --save,
// --diagram and the charts are written once it has (cli/run_outputs.hpp), before the output is
// returned.
BatchResult run_batch(const BatchOptions& options, std::ostream& err);

// The whole command line of the batch mode, with results written to `out` and messages to
// `err`. A command line for the interactive program is refused here (status 2): it needs the
// terminal. A failed write to `out` is an error with status 1.
int run_batch(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// A study (--sweep or --cases), which writes its rows to `out` as they come: its exit status,
// or nothing when the command line asks for a report run. (The report run writes its --save
// with its other files, once it has succeeded.)
std::optional<int> run_study_or_save(const BatchOptions& options, std::ostream& out,
                                     std::ostream& err);

}  // namespace heatbal
