// The screen-file loader on arbitrary bytes: the outcome is a loaded form or one of the
// program's run-time errors. A loaded form has its lines and fields within the tables and the
// grid, every field's position on the screen holds its colon after the load, and the editor,
// the read-back and the redisplay keep the cursor on the screen. Written back with the values
// read, the file loads with exactly those values.

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/console.hpp"
#include "form/form_operations.hpp"
#include "form/screen_file.hpp"
#include "form/screen_file_writer.hpp"
#include "fuzz_checks.hpp"
#include "heatbal/screen_form.hpp"
#include "support/form_checks.hpp"
#include "support/scripted_keys.hpp"

namespace {

using heatbal::fuzz::require;

// The table of a loaded form: counts within the tables, every field on the colon it stands for,
// fields in file order, and every colon of the lines a field.
void check_field_table(const heatbal::ScreenForm& form) {
  require(form.line_count >= 1 && form.line_count <= heatbal::MAX_LINES, "line count");
  require(form.field_count >= 0 && form.field_count <= heatbal::MAX_FIELDS, "field count");
  int colons = 0;
  for (int line = 1; line <= form.line_count; ++line) {
    for (const char ch : form.form_lines[line]) {
      const auto code = static_cast<unsigned char>(ch);
      // Each character of a line must take exactly one screen column.
      require(code >= 32 && code != 127, "control character kept in a form line");
      if (ch == ':') ++colons;
    }
  }
  require(colons == form.field_count, "a colon without a field, or a field without a colon");
  for (int k = 1; k <= form.field_count; ++k) {
    const int row = form.field_row[k];
    const int col = form.field_col[k];
    require(row >= 1 && row <= form.line_count, "field row outside the form");
    const std::string& line = form.form_lines[row];
    require(col >= 1 && col <= static_cast<int>(line.size()), "field column outside its line");
    require(line[col - 1] == ':', "field not on a colon");
    if (k > 1) {
      const bool after_previous = row > form.field_row[k - 1] ||
                                  (row == form.field_row[k - 1] && col > form.field_col[k - 1]);
      require(after_previous, "fields out of file order");
    }
  }
}

bool same_form(const heatbal::ScreenForm& a, const heatbal::ScreenForm& b) {
  if (a.line_count != b.line_count || a.field_count != b.field_count) return false;
  for (int line = 1; line <= a.line_count; ++line) {
    if (a.form_lines[line] != b.form_lines[line]) return false;
  }
  for (int k = 1; k <= a.field_count; ++k) {
    if (a.field_row[k] != b.field_row[k] || a.field_col[k] != b.field_col[k]) return false;
  }
  return true;
}

bool same_bits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The file written back with its own values is the file, byte for byte; written back with the
// values the editor read, it loads with exactly those values, or the rewrite names a field.
void check_rewrite(std::string_view bytes, const heatbal::ScreenForm& edited) {
  heatbal::ScreenForm as_written;
  try {
    as_written = heatbal::form_as_written(bytes);
  } catch (const heatbal::RunTimeError& error) {
    heatbal::fuzz::require_program_message(error);
    return;
  }
  bool every_text_read = true;  // no text beyond the single-precision range
  for (int k = 1; k <= as_written.field_count; ++k) {
    every_text_read = every_text_read && !std::isnan(as_written.field_value[k]);
  }
  if (every_text_read) {
    const heatbal::ScreenFileRewrite same =
        heatbal::rewrite_screen_file(bytes, as_written, as_written.field_value);
    const auto* same_text = std::get_if<std::string>(&same);
    require(same_text != nullptr && *same_text == bytes, "unchanged values changed the file");
  }

  const heatbal::ScreenFileRewrite rewrite =
      heatbal::rewrite_screen_file(bytes, as_written, edited.field_value);
  const auto* text = std::get_if<std::string>(&rewrite);
  if (text == nullptr) {
    const int field = std::get<heatbal::ScreenFileWriteError>(rewrite).field;
    require(field >= 0 && field <= edited.field_count, "rewrite error names no field of the form");
    return;
  }
  const heatbal::ScreenForm reread = heatbal::read_screen_form(*text);
  require(reread.field_count == edited.field_count, "rewritten file has other fields");
  for (int k = 1; k <= edited.field_count; ++k) {
    require(same_bits(reread.field_value[k], edited.field_value[k]),
            "rewritten file reads back another value");
  }
}

// A file of this process's own, rewritten for every input.
const std::filesystem::path& scratch_file() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("heatbal_fuzz_screen_" + std::to_string(getpid()) + ".scr");
  return path;
}

// Loads the bytes through the file, as the program does; the outcome must match the pure parse.
void load_through_file(std::string_view bytes, const std::optional<heatbal::ScreenForm>& parsed,
                       const std::string& parse_error) {
  {
    std::ofstream out(scratch_file(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  heatbal::ScriptedKeys keys;
  // Moves over the fields both ways, overtypes a digit, edits, leaves with Esc and the key after.
  keys.end().up().down().home().type("7").right().right().left().backspace().down().esc().type("x");
  keys.type("xxxx");
  heatbal::Console console(keys);
  heatbal::ScreenForm form;
  try {
    heatbal::load_screen_file(console, form, scratch_file().string());
  } catch (const heatbal::RunTimeError& error) {
    require(!parsed && error.what() == parse_error, "file load and parse disagree on the error");
    return;
  }
  require(parsed.has_value(), "file load accepted what the parse refused");
  require(same_form(form, *parsed), "file load and parse give different forms");
  require(heatbal::fuzz::cursor_on_grid(console.screen()), "cursor off the grid after the load");
  require(heatbal::checks::first_field_off_its_colon(console.screen(), form) == 0,
          "a field's position on the screen does not hold its colon after the load");

  try {
    heatbal::edit_fields(console, form);
    require(heatbal::fuzz::cursor_on_grid(console.screen()), "cursor off the grid after editing");
    heatbal::redisplay_form(console, form);
    require(heatbal::fuzz::cursor_on_grid(console.screen()), "cursor off the grid after redisplay");
    heatbal::read_back_fields(console, form);
  } catch (const heatbal::RunTimeError& error) {
    heatbal::fuzz::require_program_message(error);
  }
  for (int k = 1; k <= form.field_count; ++k) {
    require(std::isfinite(form.field_value[k]), "field value not a number");
  }
  check_rewrite(bytes, form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<heatbal::ScreenForm> parsed;
  std::string parse_error;
  try {
    parsed = heatbal::parse_screen_form(bytes);
  } catch (const heatbal::RunTimeError& error) {
    heatbal::fuzz::require_program_message(error);
    parse_error = error.what();
  }
  if (parsed) check_field_table(*parsed);
  load_through_file(bytes, parsed, parse_error);
  return 0;
}
