#pragma once
// The batch mode's JSON output: the field values, the balance, the optimizer's outcome and the
// plausibility warnings.
//
// Every stored single-precision value is written as the shortest text that reads back to it,
// so a reader that rounds the number to single precision gets the stored value bit for bit; a
// balance computed with IF97 properties keeps doubles, each written as the shortest text that
// reads back to that double.

#include <string>
#include <vector>

#include "app/json_text.hpp"
#include "checks/plausibility_rules.hpp"
#include "document/classic_balance.hpp"
#include "heatbal/document/balance_document.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal {

// Field values 1 to 20, the plant data, as an array whose element 0 is field 1.
JsonValue fields_json(const ScreenForm& form);

// A classic plant's document: every state and section table as an array indexed by state number
// 0 to 25, null at 0 and at the entries a table does not have (the state catalogue's);
// leakoff_flow indexed 0 to 4; every scalar by its name. A fits document writes each value as
// the float it was calculated in, an IF97 one as its double; state 16's enthalpy and the
// blowdown return enthalpy are null when the balance has none (no drum above the critical
// pressure).
JsonValue balance_json(const document::BalanceDocument& balance);

// The number of passes, the heat rate of each pass (element 0 is pass 1), whether the search
// settled, and the balance the final report shows, each number in the precision of the
// balance's property model.
JsonValue optimizer_json(const document::OptimizedBalance& result);

// One object per warning: its text, and the field or the state it names.
JsonValue warnings_json(const std::vector<PlausibilityWarning>& warnings);

}  // namespace heatbal
