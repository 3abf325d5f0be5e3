#pragma once
// Console services on the screen model: cursor, colours, writing text and numbers with the
// console's wrapping and scrolling rules, reading back what the screen shows, keys and line input.

#include <string>
#include <string_view>
#include <vector>

#include "console/key_source.hpp"
#include "console/screen_grid.hpp"

namespace heatbal {

class Console {
 public:
  explicit Console(KeySource& keys);

  // All blank, cursor at row 1, column 1.
  void clear_screen();
  // Rows 1-25, columns 1-80; a position off the screen is an "Illegal function call".
  void set_cursor(int row, int col);
  void set_cursor_visible(bool visible);
  // Foreground colour of later writes (16-colour text palette: 14 yellow, 13 light magenta); a
  // number outside 0-15 is an "Illegal function call".
  void set_color(int color);
  int color() const { return color_; }

  void write_text(std::string_view text, bool line_end);

  // Scrolling is on from the start. While it is off, a line end (or a wrap) on row 24 goes on
  // to column 1 of row 25 instead of moving rows 1-24 up, so that a form of 24 lines stays
  // where it was written.
  void set_scrolling(bool on) { scrolling_ = on; }
  bool scrolling() const { return scrolling_; }
  // The general number form (sign position, digits, one blank).
  void write_number(float value, bool line_end);

  // Code of the character shown at (row, col); 32 for a blank.
  int read_screen_char(int row, int col) const;
  int cursor_row() const;
  int cursor_col() const;

  // Returns at once: empty if no key waits, else the key text (see key_source.hpp).
  std::string poll_key();
  // Polls until a key arrives and returns it.
  std::string wait_key();
  // A short pause, then every waiting key is dropped.
  void pause_and_flush_keys();

  // Writes the prompt and "? ", reads an echoed, editable line ended by Enter and ends the line.
  // Returns the answer after trimming and quote handling; asks again after "Redo from start".
  // Printable characters (32-126) are echoed and taken, up to MAX_ANSWER_LENGTH (255); Backspace
  // (8 or 127) takes back the last one and blanks it; Enter (13, or a line feed) ends the line;
  // every other key is ignored.
  std::string prompt_line(std::string_view prompt);

  const ScreenGrid& screen() const { return grid_; }

  // While recording, every clear_screen first keeps a copy of the screen it clears, so that a
  // caller without a terminal can collect the pages that were shown.
  void record_pages(bool on);
  std::vector<ScreenGrid> take_pages();

 private:
  // One character at the cursor in the current colour; after column 80 the cursor goes on to
  // the next row.
  void put_char(char ch);
  // Column 1 of the next row; on row 24 rows 1-24 move up by one instead.
  void end_line();
  void scroll_rows();
  // Reads the keys of one answer, echoing and editing it on the screen, up to Enter.
  std::string read_answer_line();

  KeySource& keys_;
  ScreenGrid grid_;
  int color_ = 7;
  // Set when a character was written in column 80: the cursor has already moved to the next
  // row, and a line end that follows directly ends the line only once.
  bool wrapped_ = false;
  // Counts the scrolls, so that line editing can find a character it echoed before a scroll.
  long scroll_count_ = 0;
  bool scrolling_ = true;
  bool recording_ = false;
  std::vector<ScreenGrid> pages_;
};

}  // namespace heatbal
