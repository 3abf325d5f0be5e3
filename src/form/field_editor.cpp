/*
 * Lets the user overtype field values directly on the screen. The key loop only moves the cursor
 * and writes characters; the form keeps its old values until read_back_fields parses the screen
 * text after Esc, so until then the screen is the only store of what was typed. The messages are
 * written before the cursor goes to the first field, since writing them moves it.
 */
#include <string>

#include "console/key_source.hpp"
#include "form/field_position.hpp"
#include "form/form_operations.hpp"

namespace heatbal {
namespace {

constexpr const char* MSG_CHANGE_FIELDS = "Use up/down/home/end keys to change fields";
constexpr const char* MSG_MAKE_REVISIONS = "Make revisions - Press <ESC> when done...";
constexpr const char* MSG_BEGIN_CALCULATION = "Press any key to begin calculation...";
constexpr int MESSAGE_ROW_1 = 23;
constexpr int MESSAGE_ROW_2 = 24;
constexpr int CLOSING_COLOR = 13;
constexpr int TEXT_COLOR = 14;

// The characters of a number that overtype the screen: blank, ( ) * + , - . /, the digits, and
// D and E in either case.
bool overtypes(char ch) {
  return ch == ' ' || (ch >= '(' && ch <= '9') || ch == 'D' || ch == 'E' || ch == 'd' || ch == 'e';
}

bool blank_at(const Console& console, int row, int col) {
  return console.read_screen_char(row, col) == ' ';
}

class FieldEditor {
 public:
  FieldEditor(Console& console, const ScreenForm& form) : console_(console), form_(form) {}

  // The cursor on the first field.
  void start() { go_to_field(1); }

  // Runs the key cycle until Esc.
  void run() {
    for (;;) {
      const int row = console_.cursor_row();
      const int col = console_.cursor_col();
      const std::string key = console_.wait_key();
      // An extended key arrives as a NUL and a code, any other as one character; a key string of
      // another length is ignored.
      if (key.size() == 2 && key[0] == '\0') {
        move(key[1], row, col);
      } else if (key.size() == 1) {
        if (key[0] == KEY_ESC) return;
        edit(key[0], row, col);
      }
    }
  }

 private:
  int field_count() const { return form_.field_count; }

  void go_to_field(int field) {
    if (field_count() == 0) {
      console_.set_cursor(1, 1);
      return;
    }
    current_field_ = field;
    const CursorPosition at = field_cursor(form_, field);
    console_.set_cursor(at.row, at.col);
  }

  void move(char code, int row, int col) {
    if (field_count() == 0) return;
    switch (code) {
      case EXT_UP:
        go_to_field(current_field_ == 1 ? field_count() : current_field_ - 1);
        break;
      case EXT_DOWN:
        go_to_field(field_count() > current_field_ ? current_field_ + 1 : 1);
        break;
      case EXT_HOME:
        go_to_field(1);
        break;
      case EXT_END:
        go_to_field(field_count());
        break;
      case EXT_LEFT:
        if (col != field_cursor(form_, current_field_).col && col > 1) {
          console_.set_cursor(row, col - 1);
        }
        break;
      case EXT_RIGHT:
        // Right stops in column 79; a character typed there still moves the cursor to column 80,
        // where overtype refuses the next one.
        if (col < LAST_FIELD_COL) console_.set_cursor(row, col + 1);
        break;
      default:
        break;
    }
  }

  void edit(char ch, int row, int col) {
    if (field_count() == 0) return;
    if (overtypes(ch)) {
      overtype(ch, row, col);
    } else if (ch == KEY_BACKSPACE && col > 1) {
      console_.set_cursor(row, col - 1);
      console_.write_text(" ", false);
      console_.set_cursor(row, col - 1);
    }
  }

  // Writes the character and clears the old text right of it: the column right of it always,
  // then each further column as long as it shows a non-blank character.
  void overtype(char ch, int row, int col) {
    // Keeps the first look to the right within column 80.
    if (col > LAST_FIELD_COL) return;
    console_.write_text(std::string(1, ch), false);
    int scan = col + 1;
    // With "12.5" in columns 20 to 23 and a blank in 24, a 7 typed in column 20 clears 21 to 23
    // and leaves "7". The test comes after the first step, so one blank beside the typed character
    // does not end the clearing: of "1 25" the 2 and the 5 go too.
    do {
      if (!blank_at(console_, row, scan)) {
        console_.set_cursor(row, scan);
        console_.write_text(" ", false);
      }
      ++scan;
    } while (scan <= SCREEN_COLS && !blank_at(console_, row, scan));
    console_.set_cursor(row, col + 1);
  }

  Console& console_;
  const ScreenForm& form_;
  // Counts from 1 and stays within the field count while the form has fields. Only go_to_field
  // sets it; typing, Left and Right do not.
  int current_field_ = 1;
};

}  // namespace

void show_editor_messages(Console& console) {
  console.set_cursor(MESSAGE_ROW_1, 1);
  console.write_text(MSG_CHANGE_FIELDS, true);
  console.set_cursor(MESSAGE_ROW_2, 1);
  console.write_text(MSG_MAKE_REVISIONS, false);
}

// Must not wait for a key: read_screen_form calls it with a key source that throws on a wait.
void read_back_at_once(Console& console, ScreenForm& form) {
  show_editor_messages(console);
  FieldEditor(console, form).start();
  read_back_fields(console, form);
}

void edit_fields(Console& console, ScreenForm& form) {
  // An overflow raised by the read-back leaves from here, before the closing prompt is shown.
  edit_and_read_back(console, form);
  wait_for_calculation_key(console);
}

void edit_and_read_back(Console& console, ScreenForm& form) {
  show_editor_messages(console);
  FieldEditor editor(console, form);
  editor.start();
  editor.run();
  read_back_fields(console, form);
}

void wait_for_calculation_key(Console& console) {
  console.set_cursor(MESSAGE_ROW_2, 1);
  // The old message has 41 characters and the new one 37; without the blanks the last four would
  // stay on the row.
  console.write_text(std::string(SCREEN_COLS - 1, ' '), false);
  console.set_color(CLOSING_COLOR);
  console.set_cursor(MESSAGE_ROW_2, 1);
  console.write_text(MSG_BEGIN_CALCULATION, false);
  console.set_color(TEXT_COLOR);
  console.wait_key();
}

}  // namespace heatbal
