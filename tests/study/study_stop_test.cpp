// The real program's study stopped from outside: a stop signal at any moment, a reader that
// closes the pipe, a case file that never ends. The output always ends on a whole row.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "study_run.hpp"
#include "support/temp_directory.hpp"
#include "support/tmux_session.hpp"

namespace heatbal {
namespace {

using namespace std::chrono_literals;
using testing_support::shell_quote;
using testing_support::TempDirectory;
using testing_support::TmuxSession;

// The program started with these arguments, standard output into `out_file`, standard input
// from `in_descriptor` (or /dev/null), standard error into `err_file`. A program the test has
// not waited for (a failed assertion ended it early) is killed when the test ends.
class StartedProgram {
 public:
  StartedProgram(const std::vector<std::string>& args, const std::string& out_file,
                 const std::string& err_file, int in_descriptor = -1)
      : pid_(fork()) {
    if (pid_ != 0) return;
    const int in = in_descriptor >= 0 ? in_descriptor : open("/dev/null", O_RDONLY);
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(HEATBAL_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(HEATBAL_BINARY, argv.data());
    _exit(127);
  }
  ~StartedProgram() {
    if (waited_ || pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  void signal(int signal_number) const { kill(pid_, signal_number); }

  // The exit status, or -1 - the signal that ended the process.
  int wait() {
    int raw = 0;
    waitpid(pid_, &raw, 0);
    waited_ = true;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1 - WTERMSIG(raw);
  }

 private:
  pid_t pid_;
  bool waited_ = false;
};

// Every line of the CSV text is a whole row: it ends with a line end and has the header's
// number of cells; the rows are cases 1, 2, ... in order. Gives the number of rows.
std::size_t expect_whole_rows(const std::string& text, const std::string& where) {
  EXPECT_TRUE(text.empty() || text.back() == '\n') << where << ": ends in a row";
  const auto records = study_test::csv_records(text);
  if (records.empty()) return 0;
  for (std::size_t r = 1; r < records.size(); ++r) {
    EXPECT_EQ(records[r].size(), records[0].size()) << where << ", row " << r;
    EXPECT_EQ(records[r][0], std::to_string(r)) << where;
    EXPECT_EQ(records[r].back(), "") << where << ", row " << r;  // every case calculated
    if (records[r].size() != records[0].size()) break;
  }
  return records.size() - 1;
}

TEST(StudyStop, AStopSignalAtAnyMomentEndsTheOutputOnAWholeRow) {
  const TempDirectory scratch;
  std::mt19937 random(19);
  std::uniform_int_distribution<int> delay_ms(20, 300);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    for (const char* jobs : {"1", "4", "15"}) {
      const std::string trial = std::to_string(signal_number) + "-" + jobs;
      const std::string out = (scratch.path() / ("out-" + trial + ".csv")).string();
      const std::string err = (scratch.path() / ("err-" + trial)).string();
      // Far more cases than the study can finish before the signal.
      StartedProgram program({"--report", study_test::SAMPLE_PLANT, "--sweep",
                              "11=200:700:100000000", "--jobs", jobs, "--format", "csv"},
                             out, err);
      // The signal comes while the study runs: after its first rows (before them the program
      // has not taken the signals yet, and one ends it as it would end any program).
      const auto start_limit = std::chrono::steady_clock::now() + 10s;
      std::error_code no_file;
      while ((std::filesystem::file_size(out, no_file) == 0 || no_file) &&
             std::chrono::steady_clock::now() < start_limit) {
        std::this_thread::sleep_for(1ms);
      }
      const int delay = delay_ms(random);
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      program.signal(signal_number);
      const std::string where = std::string(strsignal(signal_number)) + " after " +
                                std::to_string(delay) + " ms on " + jobs + " threads";
      EXPECT_EQ(program.wait(), 128 + signal_number) << where;
      expect_whole_rows(testing_support::read_whole_file(out), where);
      EXPECT_EQ(testing_support::read_whole_file(err), "") << where;
    }
  }
}

TEST(StudyStop, ASignalWhileTheCaseFileStallsEndsAtOnceWithTheRowsRead) {
  const TempDirectory scratch;
  for (const char* jobs : {"1", "3"}) {
    const std::string out = (scratch.path() / ("out-" + std::string(jobs) + ".csv")).string();
    const std::string err = (scratch.path() / ("err-" + std::string(jobs))).string();
    int cases[2];
    ASSERT_EQ(pipe(cases), 0);
    StartedProgram program({"--report", study_test::SAMPLE_PLANT, "--cases", "-", "--jobs", jobs},
                           out, err, cases[0]);
    close(cases[0]);
    // Three rows, and then the source stalls with the pipe open.
    const std::string rows = "case,11\n1,300\n2,380\n3,460\n";
    ASSERT_EQ(write(cases[1], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
    // Every row read is calculated and written while the source waits.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (study_test::csv_rows(testing_support::read_whole_file(out)).size() < 3 &&
           std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(study_test::csv_rows(testing_support::read_whole_file(out)).size(), 3u) << jobs;
    const auto signalled = std::chrono::steady_clock::now();
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait(), 128 + SIGTERM) << jobs;
    // A study stalled on its source still stops promptly (room left for a busy machine).
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 5s) << jobs;
    close(cases[1]);
    EXPECT_EQ(expect_whole_rows(testing_support::read_whole_file(out), jobs), 3u);
    EXPECT_EQ(testing_support::read_whole_file(err), "") << jobs;
  }
}

// Runs a shell command line in `directory`, standard error into the file "err" there.
int run_shell(const std::string& command, const TempDirectory& directory) {
  const std::string line =
      "cd " + shell_quote(directory.path().string()) + " && (" + command + ") 2>err";
  const int raw = std::system(line.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(StudyStop, AReaderThatClosesThePipeEndsTheStudyQuietly) {
  const TempDirectory scratch;
  const std::string study = shell_quote(HEATBAL_BINARY) + " --report " +
                            shell_quote(study_test::SAMPLE_PLANT) +
                            " --sweep 11=200:700:10000000 --jobs 2";
  // SIGPIPE ignored (as a supervisor may leave it): the write fails with EPIPE, and the study
  // ends as a report does, with the status a shell gives a program that SIGPIPE ended.
  for (const std::string& pipe_signal : {std::string("trap '' PIPE; "), std::string()}) {
    ASSERT_EQ(run_shell("bash -c " + shell_quote(pipe_signal + study +
                                                 " | head -n 2 >head.csv; exit ${PIPESTATUS[0]}"),
                        scratch),
              141)
        << pipe_signal << scratch.read_file("err");
    EXPECT_EQ(scratch.read_file("err"), "") << pipe_signal;
    EXPECT_EQ(study_test::csv_rows(scratch.read_file("head.csv")).size(), 1u);
  }
}

TEST(StudyStop, ACaseFileThatNeverEndsIsAnErrorInBoundedMemory) {
  const TempDirectory scratch;
  const auto start = std::chrono::steady_clock::now();
  const int status =
      run_shell(shell_quote(HEATBAL_BINARY) + " --report " + shell_quote(study_test::SAMPLE_PLANT) +
                    " --cases /dev/zero >out.csv",
                scratch);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(scratch.read_file("err"), "heatbal: /dev/zero: line 1: the row is longer than 1 MiB\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // The memory it took at most, as the system counts it (the sanitizers' own is far larger).
  if (std::system("test -x /usr/bin/time") != 0) GTEST_SKIP() << "no /usr/bin/time";
  ASSERT_EQ(run_shell("/usr/bin/time -f %M -o peak " + shell_quote(HEATBAL_BINARY) + " --report " +
                          shell_quote(study_test::SAMPLE_PLANT) +
                          " --cases /dev/zero >out.csv || test $? -eq 1",
                      scratch),
            0);
#ifdef __SANITIZE_ADDRESS__
  constexpr long PEAK_KIB = 1'000'000;
#else
  constexpr long PEAK_KIB = 64'000;
#endif
  // The count is the file's last line (a line about the exit status may come before it).
  std::string peak = scratch.read_file("peak");
  while (!peak.empty() && peak.back() == '\n') peak.pop_back();
  peak = peak.substr(peak.find_last_of('\n') + 1);
  ASSERT_FALSE(peak.empty());
  EXPECT_LT(std::stol(peak), PEAK_KIB) << scratch.read_file("peak");
}

TEST(StudyStop, ProgressLineGoneAfterAnInterrupt) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  const TempDirectory scratch;
  // A sweep far too long to finish: its rows go to a file and its standard error is the
  // terminal, which shows the progress line after a second.
  const std::string study = shell_quote(HEATBAL_BINARY) + " --report " +
                            shell_quote(study_test::SAMPLE_PLANT) +
                            " --sweep 11=200:700:100000000 --jobs 2 >out.csv";
  TmuxSession tmux(scratch.path(), study, scratch.path());
  ASSERT_TRUE(tmux.wait_for_text("cases/s")) << tmux.capture();
  // The interrupt Ctrl-C sends, to the program alone (the terminal would send it to the shell
  // that waits for the program too).
  const std::optional<pid_t> pid = tmux.program_pid();
  ASSERT_TRUE(pid.has_value());
  kill(*pid, SIGINT);
  const std::optional<int> status = tmux.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << tmux.capture();
  EXPECT_EQ(*status, 128 + SIGINT);
  EXPECT_EQ(tmux.capture().find("cases"), std::string::npos) << tmux.capture();
  expect_whole_rows(scratch.read_file("out.csv"), "interrupt");
}

}  // namespace
}  // namespace heatbal
