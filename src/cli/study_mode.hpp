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
};

// The streams of a batch run: standard input, and `out` and `err`, each a terminal when it is
// the process's standard output (error) and that is a terminal.
StudyStreams study_streams(std::ostream& out, std::ostream& err);

// Runs the study of the options (options.study.is_study()). Returns 0 when every case was
// calculated, 1 when a case failed (every row is still written) or the file or the case file
// could not be read, 2 for a usage error (a field the file does not have, a bad case file
// header).
int run_study_mode(const BatchOptions& options, const StudyStreams& streams);

}  // namespace heatbal
