#pragma once
// --save OUT of a report run: the screen file written with the run's values.

#include <optional>
#include <string>

#include "cli/batch_options.hpp"
#include "app/run_outputs.hpp"

namespace heatbal {

// Adds the screen file of --report with the run's values (the file's, with its --set values) to
// the run's outputs as options.study.save_file's bytes, only the numbers that differ changed.
// Returns why it cannot be written ("field N: ..."); nothing when it was added or no --save was
// given. Call it once the run has succeeded: the file then loads and the settings apply.
std::optional<std::string> add_saved_values(const BatchOptions& options, RunOutputs& outputs);

}  // namespace heatbal
