// The real program on a real terminal at each place it waits: Ctrl-C ends it there (the file
// prompt, the editor, every question and key wait, the error reports), a FIFO named at the
// prompt is refused at once, a screen file named on the command line is opened without asking,
// and a terminal that cannot move its cursor is refused.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_directory.hpp"
#include "support/tmux_session.hpp"

namespace heatbal {
namespace {

using testing_support::shell_quote;
using testing_support::TempDirectory;
using testing_support::terminal_is_sane;
using testing_support::TmuxSession;

const std::string BINARY = shell_quote(HEATBAL_BINARY);

// One step of a session: keys to press (tmux key names) or text to type, then the text to wait
// for.
struct Step {
  std::vector<std::string> keys;
  std::string text;
  std::string wait_for;
};

struct WaitCase {
  const char* name;
  std::string arguments;  // after the program's name
  std::vector<Step> steps;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.name;
}

class TerminalWaits : public testing::TestWithParam<WaitCase> {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Starts heatbal in the repository's root, where the sample plant hb.scr stands.
  void start(const std::string& command_line) {
    session_.emplace(scratch_.path(), command_line, HEATBAL_SOURCE_DIR);
  }
  void expect_text(const std::string& text) {
    if (HasFatalFailure()) return;
    ASSERT_TRUE(session_->wait_for_text(text)) << "waiting for \"" << text << "\"\n"
                                               << session_->capture();
  }
  void run_steps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      if (HasFatalFailure()) return;
      for (const std::string& key : step.keys) session_->press(key);
      if (!step.text.empty()) session_->type(step.text);
      expect_text(step.wait_for);
    }
  }
  void expect_exit_with(int status) {
    if (HasFatalFailure()) return;
    const std::optional<int> exit_status = session_->wait_for_exit();
    ASSERT_TRUE(exit_status.has_value()) << "heatbal did not end\n" << session_->capture();
    EXPECT_EQ(*exit_status, status);
    EXPECT_TRUE(terminal_is_sane(session_->terminal_settings_after_exit()))
        << session_->terminal_settings_after_exit();
  }

  TempDirectory scratch_;
  std::optional<TmuxSession> session_;
};

TEST_P(TerminalWaits, CtrlCEndsTheProgramThere) {
  start(BINARY + GetParam().arguments);
  run_steps(GetParam().steps);
  if (HasFatalFailure()) return;
  session_->press("C-c");
  expect_exit_with(128 + SIGINT);
}

const Step TO_THE_EDITOR{{"Enter"}, "", "Make revisions - Press <ESC> when done..."};
const Step TO_THE_CALCULATION_KEY{{"Escape"}, "", "Press any key to begin calculation..."};
const Step TO_THE_OPTIMIZE_QUESTION{{}, "x", "Optimize (Y/N)...?"};

INSTANTIATE_TEST_SUITE_P(
    EveryWait, TerminalWaits,
    testing::Values(
        WaitCase{"FilePrompt", "", {{{}, "", "Screen Filespec...?"}}},
        WaitCase{"Editor", "", {{{}, "", "Screen Filespec...?"}, TO_THE_EDITOR}},
        WaitCase{"CalculationKey",
                 "",
                 {{{}, "", "Screen Filespec...?"}, TO_THE_EDITOR, TO_THE_CALCULATION_KEY}},
        WaitCase{"OptimizeQuestion",
                 " hb.scr",
                 {{{}, "", "Make revisions"}, TO_THE_CALCULATION_KEY, TO_THE_OPTIMIZE_QUESTION}},
        WaitCase{"OptimizeCompleted",
                 " hb.scr",
                 {{{}, "", "Make revisions"},
                  TO_THE_CALCULATION_KEY,
                  TO_THE_OPTIMIZE_QUESTION,
                  {{}, "Y", "Optimize (Y/N)...? Y"},
                  {{"Enter"}, "", "Optimize completed-press any key to continue"}}},
        WaitCase{"ReviseQuestion",
                 " hb.scr",
                 {{{}, "", "Make revisions"},
                  TO_THE_CALCULATION_KEY,
                  TO_THE_OPTIMIZE_QUESTION,
                  {{}, "N", "Optimize (Y/N)...? N"},
                  {{"Enter"}, "", "Revise Original Data (Y/N)...?"}}},
        // Condenser pressure 0: the report of the failed calculation waits.
        WaitCase{"CalculationErrorReport",
                 " hb.scr",
                 {{{}, "", "Make revisions"},
                  {{"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"}, "0", ""},
                  TO_THE_CALCULATION_KEY,
                  {{}, "x", "Hit any key to revise the data"}}},
        WaitCase{
            "MissingFileReport", " nosuch.scr", {{{}, "", "Hit any key to return to system"}}}),
    [](const testing::TestParamInfo<WaitCase>& param_info) {
      return std::string(param_info.param.name);
    });

using TerminalOpens = TerminalWaits;

// A FIFO without a writer, named at the prompt: opening it does not wait for one, so the refusal
// comes at once and Ctrl-C is never needed.
TEST_F(TerminalOpens, AFifoNamedAtThePromptIsRefusedAtOnce) {
  const std::string fifo = (scratch_.path() / "fifo.scr").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  start(BINARY);
  expect_text("Screen Filespec...?");
  session_->type(fifo);
  session_->press("Enter");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(session_->wait_for_text("Hit any key to return to system", std::chrono::seconds(5)))
      << session_->capture();
  EXPECT_NE(session_->capture().find("Screen file cannot be read in module FORM     at address "
                                     "0003:0001"),
            std::string::npos)
      << session_->capture();
  ASSERT_TRUE(session_->press_until_exit("x")) << session_->capture();
  expect_exit_with(1);
}

TEST_F(TerminalOpens, AFileOnTheCommandLineOpensWithoutTheTitleScreen) {
  start(BINARY + " hb.scr");
  expect_text("Make revisions - Press <ESC> when done...");
  const std::string pane = session_->capture();
  EXPECT_EQ(pane.find("Screen Filespec"), std::string::npos) << pane;
  EXPECT_EQ(pane.rfind("              SAMPLE PLANT  -  REHEAT UNIT", 0), 0u) << pane;
  session_->press("C-c");
  expect_exit_with(128 + SIGINT);
}

// A terminal type without cursor addressing would show nothing and take keys blindly: it is
// refused, as an unknown one is, before the screen is touched.
TEST_F(TerminalOpens, ATerminalThatCannotMoveItsCursorIsRefused) {
  for (const char* type : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(type);
    // A folder (and so a tmux server) of its own for each run: the last run's server may still
    // be going away.
    const TempDirectory scratch;
    session_.emplace(scratch.path(), std::string("env TERM=") + type + " " + BINARY,
                     HEATBAL_SOURCE_DIR);
    expect_exit_with(2);
    expect_text(std::string("heatbal: cannot use the terminal type \"") + type + "\"");
    session_.reset();
  }
}

}  // namespace
}  // namespace heatbal
