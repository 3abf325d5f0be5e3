#pragma once
// The classic plant's run after its first balance, for either property model: the optimizer,
// the plausibility rules of the final balance, the files (--export-plant, --diagram, the
// charts) and the output (the report pages or the JSON document); and the run of both models
// side by side (app/compare_run.hpp).

#include "app/batch_request.hpp"
#include "app/run_outcome.hpp"
#include "document/classic_balance.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal::app {

// The run from the plant's first balance, which there is; `outcome` holds the warnings found
// so far, the first balance's among them. A failure of the search is the outcome's failure.
// Throws DiagramFileError or ChartFileError when a drawing cannot be drawn.
void classic_run(const BatchRequest& request, const ScreenForm& form,
                 document::ClassicBalance balance, RunOutcome& outcome);

}  // namespace heatbal::app
