#pragma once
// --save OUT of a report run: the screen file written with the run's values.

#include <optional>
#include <string>

#include "app/batch_request.hpp"
#include "app/run_outcome.hpp"

namespace heatbal {

// Adds the screen file of --report with the run's values (the file's, with its --set values) to
// the run's outputs as request.save_file's bytes, only the numbers that differ changed.
// Returns why it cannot be written ("field N: ..."); nothing when it was added or no --save was
// given. Call it once the run has succeeded: the file then loads and the settings apply.
std::optional<std::string> add_saved_values(const app::BatchRequest& request,
                                            app::OutputFiles& outputs);

}  // namespace heatbal
