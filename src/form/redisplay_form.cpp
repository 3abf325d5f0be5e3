/*
 * Repaints a form from its stored state: the form lines first, then the on-screen field values
 * over them, and last the cursor, at field 1 or at the top left when there are no fields.
 */
#include "form/field_position.hpp"
#include "form/form_operations.hpp"

namespace heatbal {

void redisplay_form(Console& console, const ScreenForm& form) {
  console.clear_screen();
  const ScrollingOff in_place(console);
  for (int line = 1; line <= form.line_count; ++line) {
    console.write_text(form.form_lines[line], true);
  }
  for (int field = 1; field <= form.field_count; ++field) {
    if (!value_on_screen(form, field)) continue;  // it reads as 0 all the same
    console.set_cursor(form.field_row[field], value_col(form, field));
    console.write_number(form.field_value[field], false);
    // These blanks overwrite whatever form text stands just after the value.
    console.write_text("    ", true);
  }
  if (form.field_count == 0) {
    console.set_cursor(1, 1);
  } else {
    const CursorPosition at = field_cursor(form, 1);
    console.set_cursor(at.row, at.col);
  }
}

}  // namespace heatbal
