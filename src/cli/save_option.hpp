#pragma once
// --save OUT of a report run: the screen file written with the run's values.

#include <iosfwd>
#include <optional>

#include "cli/batch_options.hpp"

namespace heatbal {

// Writes the screen file of --report with the run's values (the file's, with its --set values)
// to options.study.save_file, changing only the numbers that differ, whole or not at all.
// Returns the exit status when the run ends here: 1 after the message "heatbal: OUT: field N:
// ..." (or the system's reason) when the file cannot be written. A file that cannot be loaded, or a
// --set that does not apply to it, writes nothing and is left to the report run, which reports it.
std::optional<int> save_run_values(const BatchOptions& options, std::ostream& err);

}  // namespace heatbal
