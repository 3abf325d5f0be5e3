#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

struct ProcessRun {
  int status;
  std::string out;
  std::string err;
};

using testing_support::read_whole_file;

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char ch : text) result += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return result + "'";
}

// The real program, without a terminal: no keyboard (standard input is empty), standard output
// and standard error captured apart, TERM unset.
class BatchBinaryTest : public ::testing::Test {
 protected:
  ProcessRun run(const std::vector<std::string>& args) const {
    // Bounded, so that a program that hangs fails its test instead of the test run.
    std::string command = "timeout -s KILL 10 env -u TERM " + quoted(HEATBAL_BINARY);
    for (const auto& arg : args) command += ' ' + quoted(arg);
    command += " </dev/null >" + quoted((scratch_.path() / "out").string()) + " 2>" +
               quoted((scratch_.path() / "err").string());
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return {status, scratch_.read_file("out"), scratch_.read_file("err")};
  }

  testing_support::TempDirectory scratch_;
};

TEST_F(BatchBinaryTest, ReportGoesToStandardOutputWithoutEscapeSequences) {
  const ProcessRun report = run({"--report", SAMPLE_PLANT, "--optimize"});
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.err, "");
  EXPECT_EQ(report.out.rfind("\f\nLOCATION", 0), 0u);
  EXPECT_NE(report.out.find("Pass # 1\n"), std::string::npos);
  EXPECT_EQ(report.out.find('\x1b'), std::string::npos);
}

TEST_F(BatchBinaryTest, ExitStatusesTellSuccessRunTimeErrorAndUsageError) {
  const std::string no_generator = (scratch_.path() / "no_generator.scr").string();
  {
    std::string content = read_whole_file(SAMPLE_PLANT);
    const std::string value = ":  .985";
    content.replace(content.find(value), value.size(), ":  0");
    std::ofstream(no_generator, std::ios::binary) << content;
  }
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out_start;  // what standard output begins with ("" for nothing)
    const char* err_part;   // a text standard error must hold ("" for nothing at all)
  };
  const Case cases[] = {
      {{"--report", SAMPLE_PLANT}, 0, "LOCATION", ""},
      {{"--report", SAMPLE_PLANT, "--json"}, 0, "{", ""},
      {{"--help"}, 0, "", ""},
      {{"--version"}, 0, "heatbal ", ""},
      {{"--report", no_generator}, 1, "", ": Division by zero in module BALANCE  at address"},
      {{"--report", no_generator, "--json"}, 1, "", ": Division by zero in module BALANCE "},
      {{"--report", (scratch_.path() / "missing.scr").string()},
       1,
       "",
       ": File not found in module "},
      {{"--optimize"}, 2, "", "--help"},
      {{"--report", SAMPLE_PLANT, "--set", "eleven=650"}, 2, "", "--help"},
      {{"--report", SAMPLE_PLANT, "--frobnicate"}, 2, "", "--help"},
      {{"--report", SAMPLE_PLANT, "--diagram", (scratch_.path() / "plant.svg").string()},
       0,
       "LOCATION",
       ""},
      {{"--report", SAMPLE_PLANT, "--diagram", "plant.jpg"}, 2, "", ".svg, .pdf or .png"},
      {{"--report", SAMPLE_PLANT, "--diagram",
        (scratch_.path() / "missing" / "plant.svg").string()},
       1,
       "",
       "heatbal: cannot write "},
      // Without --report the diagram is the interactive program's, which needs a terminal.
      {{"--diagram", (scratch_.path() / "alone.svg").string()}, 2, "", "must be a terminal"},
  };
  for (const auto& c : cases) {
    const ProcessRun result = run(c.args);
    const std::string shown = c.args.back();
    EXPECT_EQ(result.status, c.status) << shown << '\n' << result.err;
    if (*c.out_start == '\0' && c.status != 0) {
      EXPECT_EQ(result.out, "") << shown;
    } else {
      EXPECT_EQ(result.out.rfind(c.out_start, 0), 0u) << shown << '\n' << result.out;
    }
    if (*c.err_part == '\0') {
      EXPECT_EQ(result.err, "") << shown;
    } else {
      EXPECT_NE(result.err.find(c.err_part), std::string::npos) << shown << '\n' << result.err;
    }
  }
  EXPECT_EQ(read_whole_file(scratch_.path() / "plant.svg").rfind("<?xml", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "alone.svg"));
}

// Screen files a new user or a hostile one might give: each gets its answer (a report, or one
// line naming the fault, with the status) in well under a second; none hangs, none reads for
// ever, none gives a report of nonsense.
TEST_F(BatchBinaryTest, HostileScreenFilesGetAClearAnswerWithinASecond) {
  const std::string sample = read_whole_file(SAMPLE_PLANT);
  const std::string sample_report =
      read_whole_file(HEATBAL_SOURCE_DIR "/tests/golden/sample_report.txt");
  const std::filesystem::path dir = scratch_.path();
  const auto file = [&](const std::string& name, const std::string& bytes) {
    return scratch_.write_file(name, bytes).string();
  };
  std::string cr_only = sample;
  for (std::size_t at; (at = cr_only.find("\r\n")) != std::string::npos;) cr_only.erase(at + 1, 1);
  std::string with_nul = sample;
  with_nul.insert(with_nul.find("REHEAT UNIT"), std::string("\0\0", 2));
  const std::string fifo = (dir / "fifo.scr").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = (dir / "huge.scr").string();
  {
    // A sparse file of 1 GiB of NUL bytes: one endless line.
    const int descriptor = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(ftruncate(descriptor, off_t{1} << 30), 0);
    ::close(descriptor);
  }
  std::string many_lines;
  for (int i = 0; i < 40000; ++i) many_lines += "\r\n";

  const std::string form_error = " in module FORM     at address 0003:";
  struct Case {
    const char* name;
    std::string path;
    int status;
    std::string err;  // after "heatbal: PATH: "; empty: none
    bool report;      // standard output is the sample plant's report
  };
  std::vector<Case> cases = {
      {"empty file", file("empty.scr", ""), 1, "Input past end of file" + form_error + "0002",
       false},
      {"/dev/zero", "/dev/zero", 1, "Screen file cannot be read" + form_error + "0001", false},
      {"a FIFO without a writer", fifo, 1, "Screen file cannot be read" + form_error + "0001",
       false},
      {"a directory", dir.string(), 1, "Screen file cannot be read" + form_error + "0001", false},
      {"a read fault", "/proc/self/mem", 1, "Screen file cannot be read" + form_error + "0002",
       false},
      {"a huge file", huge, 1, "Screen file line 1 is longer than 80 columns" + form_error + "0006",
       false},
      {"a huge file of line ends", file("lines.scr", many_lines), 1,
       "Screen file has more than 24 lines" + form_error + "0003", false},
      {"NUL bytes", file("nul.scr", with_nul), 0, "", true},
      {"24 lines", file("24.scr", sample + "  remark one\r\n  remark two\r\n"), 0, "", true},
      {"25 lines", file("25.scr", sample + "  one\r\n  two\r\n  three"), 1,
       "Screen file has more than 24 lines" + form_error + "0003", false},
      {"an 81-column line", file("81.scr", sample + std::string(81, '-') + "\r\n"), 1,
       "Screen file line 23 is longer than 80 columns" + form_error + "0006", false},
      {"CR-only line ends", file("cr.scr", cr_only), 0, "", true},
      {"Ctrl-Z inside", file("ctrl_z.scr", sample + "\x1a" + many_lines + std::string(100, ':')), 0,
       "", true},
  };
  const std::string unreadable = file("unreadable.scr", sample);
  ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
  if (geteuid() != 0) {  // the superuser reads it all the same
    cases.push_back({"an unreadable file", unreadable, 1,
                     "Screen file cannot be read" + form_error + "0001", false});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    const ProcessRun result = run({"--report", c.path});
    const auto took = std::chrono::steady_clock::now() - start;
    // Reading stops early: a whole GiB, or /dev/zero, would take far longer (room is left
    // for a sanitizer build on a busy machine).
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.err, c.err.empty() ? "" : "heatbal: " + c.path + ": " + c.err + "\n");
    EXPECT_EQ(result.out, c.report ? sample_report : "");
  }
}

// Standard output that cannot take the output: a full disk is an error; a reader that has gone
// ends the program quietly, by the signal or, where it is ignored, by the status a shell shows
// for it.
TEST_F(BatchBinaryTest, OutputThatCannotBeWrittenIsAnErrorAndAClosedPipeEndsQuietly) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--report", SAMPLE_PLANT},
        std::vector<std::string>{"--report", SAMPLE_PLANT, "--json"},
        std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"}}) {
    std::string command = quoted(HEATBAL_BINARY);
    for (const auto& arg : args) command += ' ' + quoted(arg);
    command += " >/dev/full 2>" + quoted((scratch_.path() / "err").string());
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    EXPECT_EQ(WEXITSTATUS(raw), 1) << command;
    const std::string err = scratch_.read_file("err");
    EXPECT_EQ(err.rfind("heatbal: cannot write the output", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }

  for (const bool ignore_sigpipe : {false, true}) {
    SCOPED_TRACE(ignore_sigpipe ? "SIGPIPE ignored" : "SIGPIPE by default");
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    ::close(pipe_ends[0]);  // the reader is gone before the program writes
    const std::string err_path = (scratch_.path() / "pipe_err").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
      dup2(pipe_ends[1], STDOUT_FILENO);
      const int err_file = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(err_file, STDERR_FILENO);
      execl(HEATBAL_BINARY, HEATBAL_BINARY, "--report", SAMPLE_PLANT.c_str(), "--optimize",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(pipe_ends[1]);
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    if (ignore_sigpipe) {
      ASSERT_TRUE(WIFEXITED(raw));
      EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGPIPE);
    } else {
      ASSERT_TRUE(WIFSIGNALED(raw));
      EXPECT_EQ(WTERMSIG(raw), SIGPIPE);
    }
    EXPECT_EQ(read_whole_file(err_path), "");
  }
}

}  // namespace
}  // namespace heatbal
