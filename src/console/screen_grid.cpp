/*
 * Builds plain text from the grid's characters; colours and cursor play no part.
 */
#include "console/screen_grid.hpp"

namespace heatbal {

std::string ScreenGrid::row_text(int row) const {
  std::string text;
  text.reserve(SCREEN_COLS);
  for (const ScreenCell& cell : cells[row - 1]) text += cell.ch;
  return text;
}

std::string ScreenGrid::trimmed_row(int row) const {
  std::string text = row_text(row);
  // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string ScreenGrid::text() const {
  std::string all;
  for (int row = 1; row <= SCREEN_ROWS; ++row) all += trimmed_row(row) + '\n';
  return all;
}

}  // namespace heatbal
