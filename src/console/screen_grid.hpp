#pragma once
// The screen model: 25 rows of 80 character cells, each with a foreground colour, and a cursor.
// Every console write changes it; the terminal backend only shows it.

#include <array>
#include <cstdint>
#include <string>

namespace heatbal {

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLS = 80;

struct ScreenCell {
  char ch = ' ';
  std::uint8_t color = 7;
};

struct ScreenGrid {
  // cells[row - 1][col - 1]: positions are 1-based, as on the console.
  std::array<std::array<ScreenCell, SCREEN_COLS>, SCREEN_ROWS> cells{};
  int cursor_row = 1;
  int cursor_col = 1;
  bool cursor_visible = true;

  const ScreenCell& at(int row, int col) const { return cells[row - 1][col - 1]; }
  ScreenCell& at(int row, int col) { return cells[row - 1][col - 1]; }

  // The 80 characters of one row, blanks included.
  std::string row_text(int row) const;
  // One row with its trailing blanks removed.
  std::string trimmed_row(int row) const;
  // All 25 rows, trailing blanks removed, each followed by '\n'.
  std::string text() const;
};

}  // namespace heatbal
