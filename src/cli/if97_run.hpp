#pragma once
// --steam if97: the batch run with the balance computed with IF97 properties. The same
// outputs as the fits' run (report pages, the optimizer's pages, one JSON document), every
// report page followed by the line "Steam properties: IAPWS-IF97" and the JSON document naming
// the model.

#include <optional>
#include <string>

#include "cli/batch_options.hpp"
#include "cli/batch_outcome.hpp"
#include "heatbal/screen_form.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal {

// The report page of the IF97 balance as the screen shows it, and the properties line.
std::string if97_report_text(const If97Balance& plant, std::optional<int> pass = std::nullopt);

// The run on the loaded form; `outcome` holds the warnings found so far.
BatchOutcome if97_outcome(const BatchOptions& options, const ScreenForm& form,
                          BatchOutcome outcome);

}  // namespace heatbal
