#pragma once
// The batch run of the application layer: a request goes in, its outcome comes out. The
// classic plant's screen file with the fits, with IF97 or with both side by side, and a plant
// file with the general cycle, all by one function. No parser, no printing, no file written:
// the front-end prints the outcome's messages and output, and writes its files.

#include "app/batch_request.hpp"
#include "app/run_outcome.hpp"

namespace heatbal::app {

// Runs the request. Every failure of the run is in the outcome (its messages, its failure and
// status 1, no output, no files); a setting of a field the screen file does not have is its
// usage error (status 2). Memory that runs out is std::bad_alloc, and a fault of the program
// any other std::exception: the front-end reports those.
RunOutcome run(const BatchRequest& request);

}  // namespace heatbal::app
