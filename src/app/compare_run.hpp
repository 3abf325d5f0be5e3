#pragma once
// --steam compare: the plant as given, calculated with the fits and with IF97, side by side.
//
// The text is the comparison table (app/compare_table.hpp); with --json the document is
// {"fits": {...}, "if97": {...}}, each half the document --json prints with that model, or
// {"error": "..."} with the error report's line of a model that failed. One model failing is
// no failure of the run; both failing is.

#include "app/batch_request.hpp"
#include "app/run_outcome.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal::app {

// The run on the loaded form; `outcome` holds the warnings found so far. Throws ChartFileError
// when a chart cannot be drawn.
void compare_run(const BatchRequest& request, const ScreenForm& form, RunOutcome& outcome);

}  // namespace heatbal::app
