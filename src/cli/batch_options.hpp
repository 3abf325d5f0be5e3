#pragma once
// The command line of the batch mode: the run it asks the application layer for, and the study
// (--sweep, --cases) it may ask for instead.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_request.hpp"
#include "cli/steam_option.hpp"
#include "cli/study_options.hpp"

namespace heatbal {

struct BatchOptions : app::BatchRequest {
  StudyOptions study;  // --sweep, --cases, --format, --jobs, --save
  // Every file the run writes, in the order it writes them (the option table's).
  std::vector<app::NamedFile> outputs;
};

// "heatbal 1.0.0", with " (git REVISION)" when built from a checkout.
std::string version_text();

// Writes a usage error as the command-line parser does: the message, then the hint to --help.
// The message is escaped (console/escaped_text.hpp): it names files and repeats arguments.
void report_usage_error(std::ostream& err, std::string_view message);

}  // namespace heatbal
