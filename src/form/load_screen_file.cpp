#include <stdexcept>
#include <string>

#include "console/console.hpp"
#include "console/key_source.hpp"
#include "form/form_operations.hpp"
#include "form/screen_file.hpp"

namespace heatbal {
namespace {

// The keys of a console that is only written and read back: there are none, and nothing may
// wait for one.
class NoKeys : public KeySource {
 public:
  std::string next_key(const ScreenGrid& /*shown*/, bool wait) override {
    if (wait) throw std::logic_error("a form read without a keyboard waited for a key");
    return {};
  }
  void short_pause(const ScreenGrid& /*shown*/) override {}
};

}  // namespace

void show_loaded_form(Console& console, const ScreenForm& loaded, ScreenForm& form) {
  console.clear_screen();
  const ScrollingOff in_place(console);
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

void load_screen_file(Console& console, ScreenForm& form, const std::string& file_name) {
  const std::string bytes = read_screen_file_bytes(file_name);
  console.clear_screen();
  // The whole file is checked before anything is shown, so a refused file leaves a clear screen
  // for the error report and the form untouched.
  show_loaded_form(console, parse_screen_form(bytes), form);
}

ScreenForm read_screen_form(std::string_view bytes) {
  const ScreenForm loaded = parse_screen_form(bytes);
  NoKeys keys;
  Console console(keys);
  ScreenForm form;
  show_loaded_form(console, loaded, form);
  read_back_at_once(console, form);
  return form;
}

}  // namespace heatbal
