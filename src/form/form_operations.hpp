#pragma once
// Loading the screen file, editing the fields on the screen, reading them back, and showing the
// form again with the current values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "heatbal/run_time_error.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal {

// Opens the file, clears the screen, shows the file line by line and records every colon (the
// file format and its errors: screen_file.hpp).
void load_screen_file(Console& console, ScreenForm& form, const std::string& file_name);

// The field editor: cursor keys move between fields, number characters overtype the screen,
// Esc reads every field back and one more key is awaited. The cursor never leaves the screen:
// Left and Backspace do nothing in column 1, Right and typed characters nothing in column 80. A
// form without fields waits for Esc only.
void edit_fields(Console& console, ScreenForm& form);

// The two halves of edit_fields: the editor up to Esc and the read-back of every field; then
// the message on row 24 that asks for the key that begins the calculation, and that key.
void edit_and_read_back(Console& console, ScreenForm& form);
void wait_for_calculation_key(Console& console);

// The editor's messages on rows 23 and 24, as the editor writes them when it starts.
void show_editor_messages(Console& console);

// What an Esc typed at once gives: the editor's messages, the cursor on the first field and
// every field read back; no key is awaited.
void read_back_at_once(Console& console, ScreenForm& form);

// Clears the screen, shows the form's lines without scrolling (a 24-line form stays on rows 1
// to 24) and takes its lines and field table (not its values) into `form`. Afterwards every
// field's colon stands at its row and column on the screen.
void show_loaded_form(Console& console, const ScreenForm& loaded, ScreenForm& form);

// Reads each field's value from the screen text right of its colon through column 79, rounded
// to single precision. A value beyond the single-precision range raises "Overflow" (operation
// FORM_OP_READ_BACK, as a FieldValueOverflow naming the first such field) after every other
// field has taken its value; the failing field keeps its old one.
void read_back_fields(const Console& console, ScreenForm& form);
inline constexpr std::uint16_t FORM_OP_READ_BACK = 5;

// The characters the read-back reads a field's value from: those shown right of its colon
// through column 79, blanks included.
std::string read_back_field_text(const Console& console, const ScreenForm& form, int field);

// "Overflow" for a field's value beyond the single-precision range, raised where the value was
// read (the read-back, or a value given on the command line); it knows the field.
class FieldValueOverflow : public RunTimeError {
 public:
  FieldValueOverflow(ErrorSite site, int field) : RunTimeError(MSG_OVERFLOW, site), field_(field) {}
  int field() const noexcept { return field_; }

 private:
  int field_;
};

// Turns the console's scrolling off for its lifetime, so that what is written stays on its rows.
class ScrollingOff {
 public:
  explicit ScrollingOff(Console& console) : console_(console), was_on_(console.scrolling()) {
    console_.set_scrolling(false);
  }
  ~ScrollingOff() { console_.set_scrolling(was_on_); }
  ScrollingOff(const ScrollingOff&) = delete;
  ScrollingOff& operator=(const ScrollingOff&) = delete;

 private:
  Console& console_;
  bool was_on_;
};

// The value the read-back gives for a field's text: the numeric parse rounded to single
// precision, or nothing when it lies beyond the single (or the double) range.
std::optional<float> read_back_number(std::string_view text);

// Shows the form lines again, without scrolling, and writes each field's current value after
// its colon; a field whose value position lies off the screen shows none. Leaves the cursor on
// field 1's value position, or on row 1, column 1 when the form has no field.
void redisplay_form(Console& console, const ScreenForm& form);

}  // namespace heatbal
