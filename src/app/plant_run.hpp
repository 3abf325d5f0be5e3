#pragma once
// --report FILE.toml: the batch run of a plant file, calculated by the general cycle with
// IAPWS-IF97. The report or, with --json, the JSON document of the plant balance; --set KEY=VALUE
// over the file's keys, --strict and --export-plant.

#include "app/batch_request.hpp"
#include "app/run_outcome.hpp"

namespace heatbal {

// Errors and warnings are the outcome's messages, one line each: "heatbal: FILE:LINE:COLUMN: KEY:
// message" for a fault in the file (or "heatbal: FILE: --set KEY: message" for one in a --set),
// "heatbal: FILE: warning: ..." for a plausibility warning. There is no output and there are no
// files unless the run succeeds. Memory that runs out is std::bad_alloc, except inside the TOML
// parser, which allocates where it may not throw: there it ends the program.
app::RunOutcome run_plant_file(const app::BatchRequest& options);

}  // namespace heatbal
