#pragma once
// A real terminal for end-to-end tests: a program run in a detached tmux session of its own
// server, driven with send-keys and read with capture-pane. Every wait is bounded, so that a
// program that hangs fails its test instead of the test run.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace heatbal::testing_support {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds E2E_TIMEOUT = 10s;

class TmuxSession {
 public:
  // Whether a tmux client can be run at all.
  static bool available();

  // Runs `command_line` (a shell command line) in `working_dir` in a new session of the given
  // size. The command is started by a small script in `scratch_dir` that records the program's
  // process id, its exit status and the terminal settings after it ended, in files there, and
  // then keeps the pane open, untouched, so that what the program left on it can still be read.
  TmuxSession(const std::filesystem::path& scratch_dir, const std::string& command_line,
              const std::filesystem::path& working_dir, int cols = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux key names ("Up", "Home", "Escape", "Enter", "BSpace", "C-c"), each one key.
  void press(std::string_view key_name);
  // Text typed literally.
  void type(std::string_view text);
  // Bytes sent to the program exactly as given, as a terminal would send an escape sequence.
  void send_bytes(std::string_view bytes);
  void resize(int cols, int rows);

  // The pane's text, one line per row, trailing blanks removed.
  std::string capture() const;
  // The pane with its colour and attribute escape sequences.
  std::string capture_with_attributes() const;
  // Polls the pane until `done` holds for its text; false when the time ran out.
  bool wait_until(const std::function<bool(const std::string&)>& done,
                  std::chrono::milliseconds timeout = E2E_TIMEOUT) const;
  bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = E2E_TIMEOUT) const;

  // Presses the key again and again until the program ends; false when the time ran out.
  bool press_until_exit(std::string_view key_name, std::chrono::milliseconds timeout = E2E_TIMEOUT);

  // The process id of the program, once it has started.
  std::optional<pid_t> program_pid(std::chrono::milliseconds timeout = E2E_TIMEOUT) const;
  // The program's exit status, once it has ended.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = E2E_TIMEOUT) const;
  // `stty -a` as it read the terminal after the program ended.
  std::string terminal_settings_after_exit() const;

 private:
  // Runs one tmux command on this session's server; returns its standard output.
  std::string tmux(const std::string& arguments) const;
  std::optional<std::string> file_when_written(const std::string& name,
                                               std::chrono::milliseconds timeout) const;

  std::filesystem::path scratch_dir_;
  std::string socket_;
};

// True when `stty -a` output shows a terminal fit for the shell: echo on and canonical input.
bool terminal_is_sane(const std::string& stty_output);

// A word quoted for the shell.
std::string shell_quote(std::string_view word);

}  // namespace heatbal::testing_support
