/*
 * Runs a program in a detached tmux session and follows it through tmux commands and small files
 * in the scratch directory. The constructor writes a configuration and two nested shell scripts,
 * then starts the session; the scripts leave the records pid, status and stty. Key input and
 * screen captures go through tmux(), while the waits poll the pane or the records until a
 * deadline. The terminal settings are there to read once the status record has appeared.
 */
#include "support/tmux_session.hpp"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/temp_directory.hpp"

namespace heatbal::testing_support {
namespace {

constexpr auto POLL_INTERVAL = 20ms;

// Standard output of a shell command; the exit status goes to `status`.
std::string run_shell(const std::string& command, int* status = nullptr) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  const int raw_status = pclose(pipe);
  // -1 stands for a shell that did not exit normally; no exit code has that value.
  if (status != nullptr) *status = WIFEXITED(raw_status) ? WEXITSTATUS(raw_status) : -1;
  return output;
}

std::string hex_bytes(std::string_view bytes) {
  std::string hex;
  char pair[4];
  // Escape [ A becomes "1b 5b 41 ", separate hex arguments for send-keys -H. As a signed char, a
  // byte such as 0xc3 would be negative and print as ffffffc3, which does not fit in pair.
  for (unsigned char byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02x ", byte);
    hex += pair;
  }
  return hex;
}

}  // namespace

std::string shell_quote(std::string_view word) {
  std::string quoted = "'";
  for (char ch : word) {
    if (ch == '\'') {
      // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
      // added and the quoting reopened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += ch;
    }
  }
  return quoted + "'";
}

bool TmuxSession::available() {
  int status = -1;
  // The shell itself reports a nonzero status when it finds no tmux, so a missing program needs no
  // separate check.
  run_shell("tmux -V >/dev/null 2>&1", &status);
  return status == 0;
}

TmuxSession::TmuxSession(const std::filesystem::path& scratch_dir, const std::string& command_line,
                         const std::filesystem::path& working_dir, int cols, int rows)
    : scratch_dir_(scratch_dir),
      // The scratch directory's name is unique, and so is a server named after it.
      socket_("heatbal-e2e-" + scratch_dir.filename().string()) {
  const std::string dir = shell_quote(scratch_dir.string());
  // A session started again in the same folder must not read the last one's records: each is
  // written whole (under a temporary name) by the run it belongs to.
  for (const char* record : {"pid", "status", "stty"})
    std::filesystem::remove(scratch_dir / record);
  // With the status line off, tmux keeps no row for itself. The second setting becomes TERM inside
  // the pane.
  std::ofstream(scratch_dir / "tmux.conf") << "set -g status off\n"
                                              "set -g default-terminal screen\n";
  // The inner script records its own process id and then becomes the program.
  std::ofstream(scratch_dir / "program.sh")
      << "echo $$ > " << dir << "/pid.tmp && mv " << dir << "/pid.tmp " << dir << "/pid\n"
      << "exec " << command_line << "\n";
  // The order matters. $? must be saved before stty replaces it, and stty is moved into place
  // before status, so whoever sees status can also read stty. Each mv is a rename within one
  // folder, so a record appears complete or not at all.
  std::ofstream(scratch_dir / "run.sh") << "sh " << dir << "/program.sh\n"
                                        << "echo $? > " << dir << "/status.tmp\n"
                                        << "stty -a > " << dir << "/stty.tmp 2>&1\n"
                                        << "mv " << dir << "/stty.tmp " << dir << "/stty\n"
                                        << "mv " << dir << "/status.tmp " << dir << "/status\n"
                                        << "exec sleep 600\n";
  // Each stream above is a temporary that closes at the end of its statement, so the scripts are
  // complete before tmux starts. The path of run.sh is quoted twice: once for the shell tmux
  // starts in the pane, once for the shell that runs tmux.
  tmux("new-session -d -s e2e -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -c " +
       shell_quote(working_dir.string()) + " " +
       shell_quote("sh " + shell_quote((scratch_dir / "run.sh").string())));
}

TmuxSession::~TmuxSession() {
  // This also ends the sleep that holds the pane open, and it reaches no other session because the
  // server is this object's own.
  tmux("kill-server");
}

// The exit status and error output of tmux are dropped, so a failed command shows only as missing
// output or as a later wait that times out.
std::string TmuxSession::tmux(const std::string& arguments) const {
  // A test run from inside tmux must not talk to the user's own server.
  return run_shell("env -u TMUX tmux -L " + shell_quote(socket_) + " -f " +
                   shell_quote((scratch_dir_ / "tmux.conf").string()) + " " + arguments +
                   " 2>/dev/null");
}

void TmuxSession::press(std::string_view key_name) {
  tmux("send-keys -t e2e " + shell_quote(key_name));
}

void TmuxSession::type(std::string_view text) {
  // Without -l, a text such as Enter would be taken as the name of a key.
  tmux("send-keys -t e2e -l " + shell_quote(text));
}

void TmuxSession::send_bytes(std::string_view bytes) {
  tmux("send-keys -t e2e -H " + hex_bytes(bytes));
}

void TmuxSession::resize(int cols, int rows) {
  tmux("resize-window -t e2e -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

std::string TmuxSession::capture() const {
  return tmux("capture-pane -p -t e2e");
}

std::string TmuxSession::capture_with_attributes() const {
  return tmux("capture-pane -p -e -t e2e");
}

bool TmuxSession::wait_until(const std::function<bool(const std::string&)>& done,
                             std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The pane is tested before the clock, so done is called at least once, even with a timeout of
    // zero.
    if (done(capture())) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
}

bool TmuxSession::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) const {
  return wait_until(
      [text](const std::string& pane) { return pane.find(text) != std::string::npos; }, timeout);
}

std::optional<std::string> TmuxSession::file_when_written(const std::string& name,
                                                          std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Existence is enough to go by, because the scripts move each record into place only when it
    // is complete.
    if (std::filesystem::exists(scratch_dir_ / name)) return read_whole_file(scratch_dir_ / name);
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
}

bool TmuxSession::press_until_exit(std::string_view key_name, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The key goes out at least once, then again after each 100 ms or so without a status record.
    // The deadline is tested only after that pause, so the call can overrun it slightly.
    press(key_name);
    if (file_when_written("status", 100ms)) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
  }
}

std::optional<pid_t> TmuxSession::program_pid(std::chrono::milliseconds timeout) const {
  const std::optional<std::string> text = file_when_written("pid", timeout);
  if (!text) return std::nullopt;
  // stol stops at the newline that echo adds.
  return static_cast<pid_t>(std::stol(*text));
}

std::optional<int> TmuxSession::wait_for_exit(std::chrono::milliseconds timeout) const {
  const std::optional<std::string> text = file_when_written("status", timeout);
  if (!text) return std::nullopt;
  // For a program ended by a signal the shell records 128 plus the signal number, so SIGTERM (15)
  // gives 143.
  return std::stoi(*text);
}

std::string TmuxSession::terminal_settings_after_exit() const {
  // Read before the record exists, this is empty, which terminal_is_sane reports as false.
  return read_whole_file(scratch_dir_ / "stty");
}

bool terminal_is_sane(const std::string& stty_output) {
  std::istringstream words(stty_output);
  bool echo = false;
  bool icanon = false;
  for (std::string word; words >> word;) {
    if (!word.empty() && word.back() == ';') word.pop_back();
    // Whole words are compared: stty writes a setting that is off with a leading minus, so -echo
    // does not count, and neither do longer names such as echoe.
    if (word == "echo") echo = true;
    if (word == "icanon") icanon = true;
  }
  return echo && icanon;
}

}  // namespace heatbal::testing_support
