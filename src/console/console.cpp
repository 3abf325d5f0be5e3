#include "console/console.hpp"

#include <utility>

#include "console/number_form.hpp"
#include "console/prompt_answer.hpp"
#include "heatbal/run_time_error.hpp"

// Rules of the screen model:
// - Every written cell takes the current colour; cells blanked by a clear or a scroll take it too.
// - A line end goes to column 1 of the next row; on row 24 it moves rows 1-24 up by one and the
//   cursor stays on row 24 (while scrolling is off it goes on to row 25). Row 25 never scrolls: a
//   line end (or a wrap) there returns the cursor to column 1 of row 25, so later text overwrites
//   that row and nothing leaves the grid.
// - A character written in column 80 is followed by a wrap (a line end); a line end that comes
//   directly after it is absorbed, so the line ends only once.
// - An item (a text, or a number with its trailing blank) that would pass column 80 when the
//   cursor is past column 1 starts on the next row. The length of a text is its number of
//   characters as given, control characters included.
// - In a text, a tab writes blanks up to the next of columns 9, 17, 25, ...; a carriage return
//   and a line feed each end the line; every other character, control characters included, is
//   stored in one cell as it stands.

namespace heatbal {

namespace {

// Operation codes of the console's failures (the offset of the report's address).
constexpr std::uint16_t OP_SET_CURSOR = 0x0001;
constexpr std::uint16_t OP_READ_SCREEN_CHAR = 0x0002;
constexpr std::uint16_t OP_SET_COLOR = 0x0003;

constexpr int TAB_WIDTH = 8;
constexpr int COLOR_COUNT = 16;

bool on_screen(int row, int col) {
  return row >= 1 && row <= SCREEN_ROWS && col >= 1 && col <= SCREEN_COLS;
}

[[noreturn]] void illegal_function_call(std::uint16_t operation) {
  throw RunTimeError(MSG_ILLEGAL_FUNCTION_CALL, {Module::console, operation});
}

}  // namespace

Console::Console(KeySource& keys) : keys_(keys) {}

void Console::clear_screen() {
  if (recording_) pages_.push_back(grid_);
  for (auto& row : grid_.cells) row.fill(ScreenCell{' ', static_cast<std::uint8_t>(color_)});
  grid_.cursor_row = 1;
  grid_.cursor_col = 1;
  wrapped_ = false;
}

void Console::set_cursor(int row, int col) {
  if (!on_screen(row, col)) illegal_function_call(OP_SET_CURSOR);
  grid_.cursor_row = row;
  grid_.cursor_col = col;
  wrapped_ = false;
}

void Console::set_cursor_visible(bool visible) {
  grid_.cursor_visible = visible;
}

void Console::set_color(int color) {
  if (color < 0 || color >= COLOR_COUNT) illegal_function_call(OP_SET_COLOR);
  color_ = color;
}

void Console::scroll_rows() {
  for (int row = 1; row < SCREEN_ROWS - 1; ++row) grid_.cells[row - 1] = grid_.cells[row];
  grid_.cells[SCREEN_ROWS - 2].fill(ScreenCell{' ', static_cast<std::uint8_t>(color_)});
  ++scroll_count_;
}

void Console::end_line() {
  if (wrapped_) {
    wrapped_ = false;
    return;
  }
  grid_.cursor_col = 1;
  if (grid_.cursor_row == SCREEN_ROWS - 1 && !scrolling_) {
    ++grid_.cursor_row;
  } else if (grid_.cursor_row == SCREEN_ROWS - 1) {
    scroll_rows();
  } else if (grid_.cursor_row < SCREEN_ROWS - 1) {
    ++grid_.cursor_row;
  }
}

void Console::put_char(char ch) {
  grid_.at(grid_.cursor_row, grid_.cursor_col) = ScreenCell{ch, static_cast<std::uint8_t>(color_)};
  wrapped_ = false;
  if (grid_.cursor_col < SCREEN_COLS) {
    ++grid_.cursor_col;
    return;
  }
  end_line();
  wrapped_ = true;
}

void Console::write_text(std::string_view text, bool line_end) {
  const int length = static_cast<int>(text.size());
  if (grid_.cursor_col > 1 && grid_.cursor_col + length - 1 > SCREEN_COLS) end_line();
  for (char ch : text) {
    if (ch == '\t') {
      do {
        put_char(' ');
      } while (!wrapped_ && (grid_.cursor_col - 1) % TAB_WIDTH != 0);
    } else if (ch == '\r' || ch == '\n') {
      end_line();
    } else {
      put_char(ch);
    }
  }
  if (line_end) end_line();
}

void Console::write_number(float value, bool line_end) {
  write_text(format_general_number(value), line_end);
}

int Console::read_screen_char(int row, int col) const {
  if (!on_screen(row, col)) illegal_function_call(OP_READ_SCREEN_CHAR);
  return static_cast<unsigned char>(grid_.at(row, col).ch);
}

int Console::cursor_row() const {
  return grid_.cursor_row;
}
int Console::cursor_col() const {
  return grid_.cursor_col;
}

std::string Console::poll_key() {
  return keys_.next_key(grid_, false);
}

std::string Console::wait_key() {
  std::string key;
  while (key.empty()) key = keys_.next_key(grid_, true);
  return key;
}

void Console::pause_and_flush_keys() {
  keys_.short_pause(grid_);
  while (!poll_key().empty()) {
  }
}

std::string Console::read_answer_line() {
  // Where each echoed character stands, with the scroll count at its writing, so that
  // Backspace finds it again after a wrap or a scroll.
  struct Echo {
    int row;
    int col;
    long scrolls;
  };
  std::string line;
  std::vector<Echo> echoes;
  for (;;) {
    const std::string key = wait_key();
    if (key.size() != 1) continue;  // extended keys take no part in an answer
    const char ch = key.front();
    if (ch == KEY_ENTER || ch == '\n') break;
    if (ch == KEY_BACKSPACE || ch == 127) {
      if (line.empty()) continue;
      const Echo echo = echoes.back();
      echoes.pop_back();
      line.pop_back();
      const int row = echo.row - static_cast<int>(scroll_count_ - echo.scrolls);
      if (row < 1) continue;  // scrolled off the screen: nothing left to blank
      grid_.at(row, echo.col) = ScreenCell{' ', static_cast<std::uint8_t>(color_)};
      grid_.cursor_row = row;
      grid_.cursor_col = echo.col;
      wrapped_ = false;
      continue;
    }
    const bool printable = ch >= 32 && ch < 127;
    if (!printable || line.size() >= MAX_ANSWER_LENGTH) continue;
    echoes.push_back({grid_.cursor_row, grid_.cursor_col, scroll_count_});
    line += ch;
    put_char(ch);
  }
  end_line();
  return line;
}

std::string Console::prompt_line(std::string_view prompt) {
  for (;;) {
    write_text(std::string(prompt) + "? ", false);
    if (std::optional<std::string> answer = interpret_answer(read_answer_line())) {
      return std::move(*answer);
    }
    if (grid_.cursor_col > 1) end_line();
    write_text("Redo from start", true);
  }
}

void Console::record_pages(bool on) {
  recording_ = on;
}

std::vector<ScreenGrid> Console::take_pages() {
  return std::exchange(pages_, {});
}

}  // namespace heatbal
