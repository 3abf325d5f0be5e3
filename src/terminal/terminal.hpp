#pragma once
// The real keyboard and screen: an ncurses backend that shows the console's screen model at the
// top-left of the terminal and turns what the terminal sends into the console's key texts.
//
// The terminal is put back into its ordinary state on every way out: restore() (also run by the
// destructor), and on SIGINT, SIGTERM, SIGHUP or Ctrl-C, which the key wait notices and answers
// by restoring the terminal and throwing TerminalInterrupt for the entry point to turn into the
// exit status 128 + signal number.

#include <csignal>
#include <stdexcept>
#include <string>

#include "console/key_decoder.hpp"
#include "console/key_source.hpp"
#include "console/screen_grid.hpp"

struct screen;  // ncurses' SCREEN

namespace heatbal {

// The user or the system asked the program to stop while it waited for a key. The terminal has
// already been restored when this is thrown.
class TerminalInterrupt : public std::exception {
 public:
  explicit TerminalInterrupt(int signal_number) : signal_number_(signal_number) {}
  int signal_number() const noexcept { return signal_number_; }
  int exit_status() const noexcept { return 128 + signal_number_; }
  const char* what() const noexcept override { return "interrupted while waiting for a key"; }

 private:
  int signal_number_;
};

// The terminal type named by TERM cannot be used.
class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Terminal : public KeySource {
 public:
  // Takes over the terminal on standard input and output; throws TerminalUnavailable when the
  // terminal type cannot be used.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::string next_key(const ScreenGrid& shown, bool wait) override;
  void short_pause(const ScreenGrid& shown) override;

  // Gives the terminal back in its ordinary mode and puts the previous signal handling back.
  // Safe to call more than once.
  void restore();

 private:
  // Shows `shown_` (or the too-small message) and moves the cursor.
  void draw();
  void draw_too_small_message();
  // Moves what the terminal has sent into the decoder, waiting at most `timeout_ms` for it.
  // Returns true when any byte or a resize arrived.
  bool read_input(int timeout_ms);
  // Throws TerminalInterrupt (after restoring) when a stop signal arrived.
  void check_for_stop();
  [[noreturn]] void stop(int signal_number);
  // Puts back the signal handling the program had before the terminal took it over.
  void restore_signal_handling();
  // Moves every byte ncurses has for us into the decoder; true when any byte or a resize came.
  bool drain_input();
  bool large_enough() const;

  screen* screen_ = nullptr;
  ScreenGrid shown_;
  KeyDecoder decoder_;
  int escape_delay_ms_;
  bool active_ = false;
  // Colours 14 and 13 are bright: by colour number where the terminal has 16 colours, by the
  // bold attribute where it has only 8.
  bool bright_by_bold_ = true;
  struct sigaction previous_int_ {};
  struct sigaction previous_term_ {};
  struct sigaction previous_hup_ {};
};

// The screen as plain text for the shell after the program has ended: every row with its
// trailing blanks removed, up to the last row that shows anything.
std::string screen_text_for_shell(const ScreenGrid& grid);

}  // namespace heatbal
