#include "terminal/terminal.hpp"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "console/escaped_text.hpp"

namespace heatbal {
namespace {

// The only state a signal handler touches: the number of the stop signal that arrived. The key
// wait polls it, so that the terminal is restored outside the handler.
volatile std::sig_atomic_t pending_stop_signal = 0;

void note_stop_signal(int signal_number) {
  pending_stop_signal = signal_number;
}

// How often the key wait wakes up to look for a stop signal.
constexpr int POLL_SLICE_MS = 50;
// The pause before the error report empties the keyboard.
constexpr int SHORT_PAUSE_MS = 300;
// How long after an Esc a following byte still belongs to an escape sequence, unless the user
// chose otherwise with ESCDELAY.
constexpr int DEFAULT_ESCAPE_DELAY_MS = 25;
constexpr char CTRL_C = 3;

constexpr short YELLOW_PAIR = 1;
constexpr short MAGENTA_PAIR = 2;
constexpr int COLOR_YELLOW_TEXT = 14;
constexpr int COLOR_MAGENTA_TEXT = 13;
constexpr int BRIGHT = 8;  // added to one of the 8 basic colours gives its bright variant

int escape_delay_from_environment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return DEFAULT_ESCAPE_DELAY_MS;
  char* end = nullptr;
  const long delay = std::strtol(text, &end, 10);
  if (*end != '\0' || delay < 0 || delay > 10000) return DEFAULT_ESCAPE_DELAY_MS;
  return static_cast<int>(delay);
}

// What a cell shows: the character itself when it is printable ASCII, else a '?', so that no
// control or 8-bit character can move the rest of the row.
char shown_char(char ch) {
  const auto code = static_cast<unsigned char>(ch);
  return code >= 32 && code < 127 ? ch : '?';
}

// True when the terminal description can place the cursor anywhere on the screen.
bool has_cursor_addressing() {
  char capability[] = "cup";
  const char* cursor_address = tigetstr(capability);
  return cursor_address != nullptr && cursor_address != reinterpret_cast<const char*>(-1);
}

void install_handler(int signal_number, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = note_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal ends the key wait's poll at once
  sigaction(signal_number, &action, &previous);
}

}  // namespace

Terminal::Terminal() : escape_delay_ms_(escape_delay_from_environment()) {
  pending_stop_signal = 0;
  // Installed before ncurses starts, so that ncurses leaves these signals to us.
  install_handler(SIGINT, previous_int_);
  install_handler(SIGTERM, previous_term_);
  install_handler(SIGHUP, previous_hup_);
  screen_ = newterm(nullptr, stdout, stdin);
  const char* type = std::getenv("TERM");
  // Built by appending: GCC 12 misreads prepending to a temporary string as an overlap.
  std::string type_text = "\"";
  type_text.append(escape_control_characters(type != nullptr ? type : "")).append("\"");
  if (screen_ == nullptr) {
    restore_signal_handling();
    throw TerminalUnavailable("cannot use the terminal type " + type_text);
  }
  set_term(screen_);
  // A terminal that cannot move its cursor (TERM=dumb) would show no screen and take keys
  // blindly: it is refused like an unknown one.
  if (!has_cursor_addressing()) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    restore_signal_handling();
    throw TerminalUnavailable("cannot use the terminal type " + type_text +
                              ": it cannot move the cursor");
  }
  active_ = true;
  // Raw mode: Ctrl-C, Ctrl-S and the like arrive as keys. The decoder reads the escape
  // sequences itself, so the keypad translation stays off.
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  nodelay(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    const short background = use_default_colors() == OK ? -1 : COLOR_BLACK;
    bright_by_bold_ = COLORS < 2 * BRIGHT;
    const short bright = bright_by_bold_ ? 0 : BRIGHT;
    init_pair(YELLOW_PAIR, static_cast<short>(COLOR_YELLOW + bright), background);
    init_pair(MAGENTA_PAIR, static_cast<short>(COLOR_MAGENTA + bright), background);
  }
}

Terminal::~Terminal() {
  restore();
}

void Terminal::restore() {
  if (!active_) return;
  active_ = false;
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  restore_signal_handling();
}

void Terminal::restore_signal_handling() {
  sigaction(SIGINT, &previous_int_, nullptr);
  sigaction(SIGTERM, &previous_term_, nullptr);
  sigaction(SIGHUP, &previous_hup_, nullptr);
}

std::string Terminal::next_key(const ScreenGrid& shown, bool wait) {
  if (!active_) throw std::logic_error("key wanted from a terminal that has been restored");
  shown_ = shown;
  draw();
  for (;;) {
    check_for_stop();
    if (decoder_.has_key()) {
      std::string key = decoder_.take();
      // A user must always be able to get out, even in raw mode.
      if (key == std::string(1, CTRL_C)) stop(SIGINT);
      // Keys typed while the terminal is too small to show the screen are dropped.
      if (large_enough()) return key;
      continue;
    }
    if (decoder_.pending()) {
      if (!read_input(escape_delay_ms_)) decoder_.escape_delay_passed();
      continue;
    }
    if (!read_input(wait ? POLL_SLICE_MS : 0) && !wait) {
      check_for_stop();
      return {};
    }
  }
}

void Terminal::short_pause(const ScreenGrid& shown) {
  if (!active_) throw std::logic_error("pause on a terminal that has been restored");
  shown_ = shown;
  draw();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(SHORT_PAUSE_MS);
  for (auto now = std::chrono::steady_clock::now(); now < end;
       now = std::chrono::steady_clock::now()) {
    check_for_stop();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    // Keys typed meanwhile go into the decoder, where the console's flush finds them.
    read_input(static_cast<int>(std::min<long long>(left, POLL_SLICE_MS)));
  }
  check_for_stop();
}

bool Terminal::large_enough() const {
  return LINES >= SCREEN_ROWS && COLS >= SCREEN_COLS;
}

void Terminal::draw() {
  if (!large_enough()) {
    draw_too_small_message();
    return;
  }
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    for (int col = 1; col <= SCREEN_COLS; ++col) {
      const ScreenCell& cell = shown_.at(row, col);
      chtype attributes = A_NORMAL;
      if (cell.color == COLOR_YELLOW_TEXT || cell.color == COLOR_MAGENTA_TEXT) {
        if (has_colors()) {
          attributes |= COLOR_PAIR(cell.color == COLOR_YELLOW_TEXT ? YELLOW_PAIR : MAGENTA_PAIR);
        }
        if (bright_by_bold_) attributes |= A_BOLD;
      }
      // The bottom-right cell cannot advance the cursor; ncurses still shows it.
      mvaddch(row - 1, col - 1, static_cast<unsigned char>(shown_char(cell.ch)) | attributes);
    }
  }
  curs_set(shown_.cursor_visible ? 1 : 0);
  move(std::clamp(shown_.cursor_row, 1, SCREEN_ROWS) - 1,
       std::clamp(shown_.cursor_col, 1, SCREEN_COLS) - 1);
  refresh();
}

void Terminal::draw_too_small_message() {
  erase();
  const std::string lines[] = {
      "heatbal needs a terminal of at least 80 columns and 25 rows.",
      "This one has " + std::to_string(COLS) + " columns and " + std::to_string(LINES) +
          " rows: please make it larger.",
  };
  int row = 0;
  for (const std::string& line : lines) {
    // A line wider than the terminal goes on over the next rows.
    for (std::size_t start = 0; start < line.size() && row < LINES;
         start += static_cast<std::size_t>(std::max(COLS, 1))) {
      mvaddnstr(row++, 0, line.c_str() + start, std::max(COLS, 1));
    }
  }
  curs_set(0);
  refresh();
}

bool Terminal::drain_input() {
  bool arrived = false;
  for (int ch = getch(); ch != ERR; ch = getch()) {
    arrived = true;
    if (ch == KEY_RESIZE) {
      erase();
      draw();
    } else if (ch >= 0 && ch < 256) {
      decoder_.feed(static_cast<unsigned char>(ch));
    }
  }
  return arrived;
}

bool Terminal::read_input(int timeout_ms) {
  if (drain_input()) return true;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const int ready = ::poll(&input, 1, timeout_ms);
  // A resize interrupts the poll; ncurses then reports it as a key.
  if (ready < 0) return errno == EINTR && drain_input();
  if (ready == 0) return false;
  if (drain_input()) return true;
  // The terminal is gone: treated as the hang-up it is.
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) stop(SIGHUP);
  return false;
}

void Terminal::check_for_stop() {
  const int signal_number = pending_stop_signal;
  if (signal_number != 0) stop(signal_number);
}

void Terminal::stop(int signal_number) {
  restore();
  throw TerminalInterrupt(signal_number);
}

std::string screen_text_for_shell(const ScreenGrid& grid) {
  int last_row = SCREEN_ROWS;
  while (last_row > 0 && grid.trimmed_row(last_row).empty()) --last_row;
  std::string text;
  for (int row = 1; row <= last_row; ++row) {
    for (char ch : grid.trimmed_row(row)) text += shown_char(ch);
    text += '\n';
  }
  return text;
}

}  // namespace heatbal
