#pragma once
// Which mode runs, from the command line: with --report the batch mode, without it the
// interactive program (on an optional screen file, with the options it takes). Help, version
// and usage errors end the run at the command line.

#include <iosfwd>
#include <optional>

#include "app/diagram_file.hpp"
#include "cli/batch_options.hpp"
#include "driver/dialogue_options.hpp"

namespace heatbal {

struct CommandLine {
  // Set when the command line alone ends the run: 0 after --help or --version, 2 after a usage
  // error.
  std::optional<int> exit_status;
  std::optional<BatchOptions> batch;  // --report given
  DialogueOptions dialogue;           // otherwise, the interactive program's options
  // Without --report: the diagram the interactive program redraws after every report.
  std::optional<DiagramRequest> interactive_diagram;
};

// Parses the arguments (argv[0] is the program); help and version go to `out`, usage errors
// to `err`, with every control character of an argument escaped.
CommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out,
                               std::ostream& err);

}  // namespace heatbal
