#pragma once
// The screen form's invariant after a load, shared by the tests and the screen-file fuzz
// target: every field's position on the screen holds the colon it stands for, so that its
// value is read from the text the user sees after that colon.

#include "console/screen_grid.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal::checks {

// The first field whose row and column on the screen do not show a colon, or 0 when every
// field's does.
inline int first_field_off_its_colon(const ScreenGrid& screen, const ScreenForm& form) {
  for (int field = 1; field <= form.field_count; ++field) {
    const int row = form.field_row[field];
    const int col = form.field_col[field];
    const bool on_grid = row >= 1 && row <= SCREEN_ROWS && col >= 1 && col <= SCREEN_COLS;
    if (!on_grid || screen.at(row, col).ch != ':') return field;
  }
  return 0;
}

}  // namespace heatbal::checks
