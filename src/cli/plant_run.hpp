#pragma once
// --report FILE.toml: the batch run of a plant file, calculated by the general cycle with
// IAPWS-IF97. The report or, with --json, the JSON document of the plant balance; --set KEY=VALUE
// over the file's keys, --strict and --export-plant.

#include <iosfwd>

#include "cli/batch_mode.hpp"
#include "cli/batch_options.hpp"

namespace heatbal {

// Errors and warnings go to `err`, one line each: "heatbal: FILE:LINE:COLUMN: KEY: message" for
// a fault in the file (or "heatbal: FILE: --set KEY: message" for one in a --set), "heatbal:
// FILE: warning: ..." for a plausibility warning. Nothing is output unless the run succeeds.
BatchResult run_plant_file(const BatchOptions& options, std::ostream& err);

}  // namespace heatbal
