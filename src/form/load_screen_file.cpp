#include "console/console.hpp"
#include "form/form_operations.hpp"
#include "form/screen_file.hpp"

namespace heatbal {

void load_screen_file(Console& console, ScreenForm& form, const std::string& file_name) {
  const std::string bytes = read_screen_file_bytes(file_name);
  console.clear_screen();
  // The whole file is checked before anything is shown, so a refused file leaves a clear screen
  // for the error report and the form untouched.
  const ScreenForm loaded = parse_screen_form(bytes);
  for (int line = 1; line <= loaded.line_count; ++line) {
    console.write_text(loaded.form_lines[line], true);
  }
  // Only the editor's read-back writes the field values.
  form.form_lines = loaded.form_lines;
  form.line_count = loaded.line_count;
  form.field_row = loaded.field_row;
  form.field_col = loaded.field_col;
  form.field_count = loaded.field_count;
}

}  // namespace heatbal
