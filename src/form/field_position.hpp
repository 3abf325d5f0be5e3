#pragma once
// Where a field's value stands on the screen, kept on the 25x80 grid.

#include <algorithm>

#include "console/screen_grid.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal {

// A field's text ends in column 79: the editor writes no character in column 80 and the
// read-back stops before it.
inline constexpr int LAST_FIELD_COL = SCREEN_COLS - 1;

// The first column of a field's value text: the column right of its colon.
inline int value_col(const ScreenForm& form, int field) {
  return form.field_col[field] + 1;
}

// True when the value position lies on the screen; a colon in column 80 (or, on a line longer
// than 80 characters, further right) has its value position off the screen.
inline bool value_on_screen(const ScreenForm& form, int field) {
  const int row = form.field_row[field];
  const int col = value_col(form, field);
  return row >= 1 && row <= SCREEN_ROWS && col >= 1 && col <= SCREEN_COLS;
}

// The cursor position for a field: its value position, drawn back onto the screen when it lies
// off it (a colon in column 80 puts the cursor in column 80).
struct CursorPosition {
  int row;
  int col;
};

inline CursorPosition field_cursor(const ScreenForm& form, int field) {
  return {std::clamp<int>(form.field_row[field], 1, SCREEN_ROWS),
          std::clamp(value_col(form, field), 1, SCREEN_COLS)};
}

}  // namespace heatbal
