#pragma once
// The plausibility warnings on the screen, where they cover no text of the report or the
// questions: the rows from the report's two closing empty lines through the three empty rows
// before the first question (rows 15 to 19 under a report of 16 rows).

#include <vector>

#include "checks/plausibility_rules.hpp"
#include "console/console.hpp"

namespace heatbal {

// Rows the warnings may take.
inline constexpr int WARNING_ROWS = 5;

// Writes the warnings from two rows above the cursor on, in colour 13: each as "Warning: " and
// its text, broken at blanks into rows of at most 79 columns. Only whole warnings are shown;
// when not all fit in WARNING_ROWS rows, the last row tells how many more there are. The cursor
// and the colour are left as they were. The cursor must stand where the report left it.
void show_warnings_under_report(Console& console, const std::vector<PlausibilityWarning>& warnings);

// The same on the rows first_row to last_row, whatever the cursor.
void show_warnings_on_rows(Console& console, const std::vector<PlausibilityWarning>& warnings,
                           int first_row, int last_row);

// The warnings over the fields read back, on the form the editor leaves: on the rows under the
// form's last text (one row left blank) through row 22, above the editor's messages, so that
// they cover no text of the form. A form that leaves no such row shows none.
void show_warnings_on_form(Console& console, const std::vector<PlausibilityWarning>& warnings);

}  // namespace heatbal
