#pragma once
// Checks shared by the fuzz targets. A broken property aborts with a short note on stderr, so
// libFuzzer reports the input as a crash beside the note.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/screen_grid.hpp"
#include "form/screen_file.hpp"
#include "heatbal/error_sites.hpp"
#include "heatbal/run_time_error.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal::fuzz {

[[noreturn]] inline void finding(std::string_view what) {
  std::fprintf(stderr, "FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void require(bool condition, std::string_view what) {
  if (!condition) finding(what);
}

// The messages of the program's run-time error report: the console's and the calculation's,
// and the screen form's own.
inline bool is_program_message(std::string_view message) {
  static constexpr std::array<const char*, 9> messages = {
      MSG_ILLEGAL_FUNCTION_CALL,  MSG_FILE_NOT_FOUND, MSG_INPUT_PAST_END, MSG_OVERFLOW,
      MSG_DIVISION_BY_ZERO,       MSG_NO_CONVERGENCE, MSG_TOO_MANY_LINES, MSG_TOO_MANY_FIELDS,
      MSG_SCREEN_FILE_UNREADABLE,
  };
  if (std::ranges::any_of(messages, [&](const char* known) { return message == known; })) {
    return true;
  }
  // "Screen file line N is longer than 80 columns", N the line it names (a 25th line can be too
  // long before it is one too many).
  for (int line = 1; line <= MAX_LINES + 1; ++line) {
    if (message == line_too_long_message(line)) return true;
  }
  return false;
}

inline void require_program_message(const RunTimeError& error) {
  if (!is_program_message(error.what())) {
    finding(std::string("run-time error with a message of no report: ") + error.what());
  }
  if (find_error_site(error.site()) == nullptr) {
    finding("run-time error at an address of no table entry: " + error.report_line());
  }
}

// True when the text shows "nan" or "inf" in any case: a number that lost its value.
inline bool shows_lost_number(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

inline bool shows_lost_number(const ScreenGrid& grid) {
  return shows_lost_number(grid.text());
}

inline bool cursor_on_grid(const ScreenGrid& grid) {
  return grid.cursor_row >= 1 && grid.cursor_row <= SCREEN_ROWS && grid.cursor_col >= 1 &&
         grid.cursor_col <= SCREEN_COLS;
}

}  // namespace heatbal::fuzz
