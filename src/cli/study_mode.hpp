#pragma once
// The study mode of the command line: --report FILE with --sweep or --cases writes one row per
// case, in input order, calculated on --jobs threads.

#include <iosfwd>

#include "cli/batch_options.hpp"

namespace heatbal {

// The streams of a study and whether they are terminals: standard input serves --cases -, a
// terminal standard output gets the text format by default, a terminal standard error the
// progress line.
struct StudyStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool out_is_terminal = false;
  bool err_is_terminal = false;
  // The process's own: standard input read straight from its descriptor (for --cases -), the
  // rows written to the output's descriptor in blocks, and the stop signals taken by the study.
  int in_descriptor = -1;
  int out_descriptor = -1;
  bool watch_signals = false;
};

// The streams of a batch run: standard input, and `out` and `err`, each a terminal when it is
// the process's standard output (error) and that is a terminal.
StudyStreams study_streams(std::ostream& out, std::ostream& err);

// Runs the study of the options (options.study.is_study()). Returns 0 when every case was
// calculated, 1 when a case failed (every row is still written), the file or the case file
// could not be read (a row longer than the limit; the rows before it stand) or the rows could
// not be written, 2 for a usage error (a field the file does not have, a bad case file header),
// 141 when the reader closed the output pipe. With watch_signals, SIGINT, SIGTERM and SIGHUP
// end the process with 128 + the signal's number after the last whole block of rows.
int run_study_mode(const BatchOptions& options, const StudyStreams& streams);

}  // namespace heatbal
