// The real program on a real terminal: heatbal started in tmux at 80x25, driven with keys as a
// terminal sends them, and read back from the pane.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "driver/dialogue.hpp"
#include "driver/program.hpp"
#include "render/render_test_support.hpp"
#include "support/scripted_keys.hpp"
#include "support/temp_directory.hpp"
#include "support/tmux_session.hpp"

namespace heatbal {
namespace {

using testing_support::read_whole_file;
using testing_support::ScopedWorkingDirectory;
using testing_support::shell_quote;
using testing_support::TempDirectory;
using testing_support::terminal_is_sane;
using testing_support::TmuxSession;

const std::string BINARY = shell_quote(HEATBAL_BINARY);

// A form with four fields, two of them on one row, and text after a value.
constexpr const char* EDIT_FORM =
    "EDITOR TEST FORM\r\n"
    "\r\n"
    "First value ....:  12\r\n"
    "Second value ...:  2400 units\r\n"
    "Third :  3.5   Fourth :  7\r\n";

// The rows of a pane or a grid text, without the trailing empty ones.
std::vector<std::string> rows_of(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    rows.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  while (!rows.empty() && rows.back().find_first_not_of(' ') == std::string::npos) rows.pop_back();
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

class TerminalSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Starts heatbal (with `redirection` after it, if any) in `working_dir`.
  void start(const std::filesystem::path& working_dir, const std::string& redirection = "") {
    session_.emplace(scratch_.path(), BINARY + redirection, working_dir);
  }
  void start() { start(scratch_.path()); }
  TmuxSession& tmux() { return *session_; }

  // Waits for the text and fails the test with the pane shown when it does not come. After a
  // failure the later waits are skipped, so that a broken run ends at once.
  void expect_text(std::string_view text) {
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tmux().wait_for_text(text)) << "waiting for \"" << text << "\"\n"
                                            << tmux().capture();
  }
  // Starts heatbal, answers the file prompt with EDIT_FORM and waits for the editor.
  void open_edit_form() {
    scratch_.write_file("small.scr", EDIT_FORM);
    start();
    expect_text("Screen Filespec...?");
    tmux().type("small.scr");
    tmux().press("Enter");
    expect_text("Make revisions - Press <ESC> when done...");
  }
  void expect_exit_with(int status) {
    if (HasFatalFailure()) return;
    const std::optional<int> exit_status = tmux().wait_for_exit();
    ASSERT_TRUE(exit_status.has_value()) << "heatbal did not end\n" << tmux().capture();
    EXPECT_EQ(*exit_status, status);
    EXPECT_TRUE(terminal_is_sane(tmux().terminal_settings_after_exit()))
        << tmux().terminal_settings_after_exit();
  }

  TempDirectory scratch_;
  std::optional<TmuxSession> session_;
};

TEST_F(TerminalSessionTest, TitleScreenAsksForTheFileAndCtrlCLeaves) {
  start();
  expect_text("Screen Filespec...?");
  const std::vector<std::string> rows = rows_of(tmux().capture());
  ASSERT_EQ(rows.size(), 20u) << tmux().capture();
  EXPECT_EQ(rows[4], "     STEAM POWER PLANT HEAT BALANCE WITH FEEDWATER HEATER OPTIMIZATION");
  EXPECT_EQ(rows[6], "                   Default screen filespec is HB.SCR");
  EXPECT_EQ(rows[8], "       Screen may be modified and/or new screens created and saved");
  EXPECT_EQ(rows[9], "                         as simple ASCII files");
  EXPECT_EQ(rows[19], "                         Screen Filespec...?");
  // Colour 14: the banner in yellow (bright by attribute on this 8-colour terminal type) on
  // the terminal's own background. The attributes stay in force from where they are set.
  const std::string coloured = tmux().capture_with_attributes();
  const std::string before_banner = coloured.substr(0, coloured.find("STEAM POWER PLANT"));
  EXPECT_NE(before_banner.find("33m"), std::string::npos) << before_banner;
  tmux().press("C-c");
  expect_exit_with(128 + SIGINT);
}

TEST_F(TerminalSessionTest, LoadsTheScreenFileNamed) {
  open_edit_form();
  const std::vector<std::string> rows = rows_of(tmux().capture());
  ASSERT_EQ(rows.size(), 24u) << tmux().capture();
  EXPECT_EQ(rows[0], "EDITOR TEST FORM");
  EXPECT_EQ(rows[3], "Second value ...:  2400 units");
  EXPECT_EQ(rows[22], "Use up/down/home/end keys to change fields");
}

TEST_F(TerminalSessionTest, MissingFileEndsWithTheReportAndStatusOne) {
  start();
  expect_text("Screen Filespec...?");
  tmux().type("nosuch.scr");
  tmux().press("Enter");
  expect_text("Hit any key to return to system");
  EXPECT_NE(tmux().capture().find("File not found in module "), std::string::npos);
  // The report empties the keyboard after a short pause: keys pressed before it are dropped.
  ASSERT_TRUE(tmux().press_until_exit("x")) << tmux().capture();
  expect_exit_with(1);
  // The report stays readable after the program has given the terminal back.
  EXPECT_NE(tmux().capture().find("File not found in module "), std::string::npos)
      << tmux().capture();
}

// The keys of one editing session, as tmux key names or raw bytes, and the same keys for the
// scripted keyboard. The raw bytes are the other terminals' forms of Home and End.
struct EditorKey {
  std::string tmux_name;  // empty: send `bytes`
  std::string bytes;
  std::string key_text;
};

TEST_F(TerminalSessionTest, EditorKeysOnTheTerminalReachTheScriptedScreen) {
  const std::filesystem::path form = scratch_.write_file("edit.scr", EDIT_FORM);
  const std::vector<EditorKey> keys = {
      {"Down", "", extended_key(EXT_DOWN)},
      {"Right", "", extended_key(EXT_RIGHT)},
      {"9", "", "9"},
      {"End", "", extended_key(EXT_END)},
      {"4", "", "4"},
      {"5", "", "5"},
      {"BSpace", "", ordinary_key(KEY_BACKSPACE)},
      {"", "\x1b[H", extended_key(EXT_HOME)},
      {"Up", "", extended_key(EXT_UP)},
      {"Left", "", extended_key(EXT_LEFT)},
      {"-", "", "-"},
      {"Home", "", extended_key(EXT_HOME)},
      {"", "\x1bOF", extended_key(EXT_END)},
      {"", "\x1b[7~", extended_key(EXT_HOME)},
      {"Down", "", extended_key(EXT_DOWN)},
      {"Down", "", extended_key(EXT_DOWN)},
      {"", "\x1b[4~", extended_key(EXT_END)},
      {"Up", "", extended_key(EXT_UP)},
      {"1", "", "1"},
      {"E", "", "E"},
      {"2", "", "2"},
      {"Escape", "", ordinary_key(KEY_ESC)},
  };

  // The scripted run stops where the editor waits for the key that starts the calculation.
  ScriptedKeys script;
  Console console(script);
  Program program(console);
  script.type(form.string() + "\r");
  for (const EditorKey& key : keys) script.key(key.key_text);
  ASSERT_THROW(run_dialogue(program), ScriptExhausted);
  const std::vector<std::string> expected = rows_of(console.screen().text());

  start();
  expect_text("Screen Filespec...?");
  tmux().type(form.string());
  tmux().press("Enter");
  expect_text("Make revisions - Press <ESC> when done...");
  for (const EditorKey& key : keys) {
    if (key.tmux_name.empty()) {
      tmux().send_bytes(key.bytes);
    } else {
      tmux().press(key.tmux_name);
    }
  }
  expect_text("Press any key to begin calculation...");
  EXPECT_EQ(rows_of(tmux().capture()), expected) << tmux().capture();
}

TEST_F(TerminalSessionTest, FullSessionOnTheSamplePlant) {
  // Run in the repository root, so that the empty answer finds the sample plant.
  start(HEATBAL_SOURCE_DIR);
  expect_text("Screen Filespec...?");
  tmux().press("Enter");
  expect_text("Make revisions - Press <ESC> when done...");
  tmux().press("Escape");
  expect_text("Press any key to begin calculation...");
  tmux().type("x");
  expect_text("Optimize (Y/N)...?");
  EXPECT_NE(tmux().capture().find("GROSS HEAT RATE(Btu/kwhr)"), std::string::npos);
  tmux().type("Y");
  tmux().press("Enter");
  expect_text("Optimize completed-press any key to continue");
  EXPECT_NE(tmux().capture().find("Pass #"), std::string::npos) << tmux().capture();
  tmux().type("x");
  ASSERT_TRUE(tmux().wait_until([](const std::string& pane) {
    return pane.find("Optimize (Y/N)...?") != std::string::npos &&
           pane.find("Pass #") == std::string::npos;
  })) << tmux().capture();
  tmux().type("N");
  tmux().press("Enter");
  expect_text("Revise Original Data (Y/N)...?");
  tmux().type("Y");
  tmux().press("Enter");
  expect_text("Make revisions - Press <ESC> when done...");
  // The form shows the heater pressures as entered, not the optimized ones.
  EXPECT_NE(tmux().capture().find("Heater 1 pressure, psia (0 = no heater) ........: 380"),
            std::string::npos)
      << tmux().capture();
  tmux().press("Escape");
  expect_text("Press any key to begin calculation...");
  tmux().type("x");
  expect_text("Optimize (Y/N)...?");
  tmux().type("N");
  tmux().press("Enter");
  expect_text("Revise Original Data (Y/N)...?");
  const std::vector<std::string> last_screen = rows_of(tmux().capture());
  tmux().type("N");
  tmux().press("Enter");
  expect_exit_with(0);
  // The last screen stays on the terminal after the end, the final answer included.
  std::vector<std::string> left = rows_of(tmux().capture());
  ASSERT_GE(left.size(), last_screen.size()) << tmux().capture();
  left.resize(last_screen.size());
  std::vector<std::string> expected = last_screen;
  expected.back() += " N";
  EXPECT_EQ(left, expected) << tmux().capture();
}

// The generator output the report on the pane shows, in kW as the diagram shows it.
std::string shown_generator_output(const std::string& pane) {
  const std::string label = "GENERATOR OUTPUT(kwe)";
  const std::size_t at = pane.find(label);
  if (at == std::string::npos) return {};
  const std::size_t start = pane.find_first_not_of(' ', at + label.size());
  return pane.substr(start, pane.find_first_of(" \n", start) - start) + " kW";
}

TEST_F(TerminalSessionTest, TheDiagramIsRedrawnAfterEveryReportShown) {
  scratch_.write_file("hb.scr", read_whole_file(HEATBAL_SOURCE_DIR "/hb.scr"));
  const std::string diagram = (scratch_.path() / "plant.pdf").string();
  const auto diagram_text = [&] {
    const auto text = render_testing::run_command("pdftotext '" + diagram + "' - 2>&1");
    return text.status == 0 ? text.output : std::string();
  };
  start(scratch_.path(), " --units si --diagram plant.pdf");
  expect_text("Screen Filespec...?");
  tmux().press("Enter");
  expect_text("Make revisions - Press <ESC> when done...");
  EXPECT_FALSE(std::filesystem::exists(diagram));
  tmux().press("Escape");
  expect_text("Press any key to begin calculation...");
  tmux().type("x");
  expect_text("Optimize (Y/N)...?");
  // The question comes after the diagram of the report above it is written.
  const std::string calculated_pane = tmux().capture();
  const std::string calculated = diagram_text();
  EXPECT_NE(calculated.find(shown_generator_output(calculated_pane)), std::string::npos)
      << calculated;
  EXPECT_NE(calculated.find("hb.scr"), std::string::npos) << calculated;
  EXPECT_NE(calculated.find("kJ/kWh"), std::string::npos) << calculated;
  tmux().type("Y");
  tmux().press("Enter");
  expect_text("Optimize completed-press any key to continue");
  tmux().type("x");
  ASSERT_TRUE(tmux().wait_until([](const std::string& pane) {
    return pane.find("Optimize (Y/N)...?") != std::string::npos &&
           pane.find("Pass #") == std::string::npos;
  })) << tmux().capture();
  // Now the diagram is the optimized balance's, whose output differs.
  const std::string optimized = diagram_text();
  const std::string optimized_output = shown_generator_output(tmux().capture());
  EXPECT_NE(optimized_output, shown_generator_output(calculated_pane));
  EXPECT_NE(optimized.find(optimized_output), std::string::npos) << optimized;
  tmux().type("N");
  tmux().press("Enter");
  expect_text("Revise Original Data (Y/N)...?");
  tmux().type("N");
  tmux().press("Enter");
  expect_exit_with(0);
  EXPECT_EQ(diagram_text(), optimized);
}

// heatbal --save OUT FILE: the form read back is saved to OUT at the read-back, before the key
// that begins the calculation; values as loaded leave every byte of the file as it was.
TEST_F(TerminalSessionTest, SaveWritesTheFormReadBackForTheCalculation) {
  const std::string sample = read_whole_file(HEATBAL_SOURCE_DIR "/hb.scr");
  scratch_.write_file("hb.scr", sample);
  const std::filesystem::path saved = scratch_.path() / "saved.scr";
  start(scratch_.path(), " --save saved.scr hb.scr");
  expect_text("Make revisions - Press <ESC> when done...");
  EXPECT_FALSE(std::filesystem::exists(saved));
  tmux().press("Escape");
  expect_text("Press any key to begin calculation...");
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_TRUE(read_whole_file(saved) == sample) << "the saved file differs from the loaded one";
  tmux().type("x");
  expect_text("Optimize (Y/N)...?");
  tmux().type("N");
  tmux().press("Enter");
  expect_text("Revise Original Data (Y/N)...?");
  tmux().type("N");
  tmux().press("Enter");
  expect_exit_with(0);
}

// A calculation that fails shows, under its report line, the cause batch mode prints.
TEST_F(TerminalSessionTest, ARunTimeErrorShowsItsCause) {
  std::string plant = read_whole_file(HEATBAL_SOURCE_DIR "/hb.scr");
  plant.replace(plant.find(":  1.5\r\n"), 7, ":  0\r\n");
  scratch_.write_file("plant.scr", plant);
  start(scratch_.path(), " plant.scr");
  expect_text("Make revisions - Press <ESC> when done...");
  tmux().press("Escape");
  expect_text("Press any key to begin calculation...");
  tmux().type("x");
  expect_text("Hit any key to revise the data");
  expect_text("Cause: condenser pressure (field 9) is 0");
  tmux().press("C-c");
  expect_exit_with(128 + SIGINT);
}

TEST_F(TerminalSessionTest, ADiagramThatCannotBeWrittenEndsBeforeTheTitleScreen) {
  start(scratch_.path(), " --diagram missing/plant.svg");
  expect_text("heatbal: cannot write missing/plant.svg: No such file or directory");
  expect_exit_with(1);
  EXPECT_EQ(tmux().capture().find("Screen Filespec"), std::string::npos) << tmux().capture();
}

struct StopCase {
  const char* name;
  int signal_number;
};

void PrintTo(const StopCase& stop_case, std::ostream* out) {
  *out << stop_case.name;
}

class TerminalStopTest : public TerminalSessionTest,
                         public testing::WithParamInterface<StopCase> {};

TEST_P(TerminalStopTest, SignalWhileTheEditorWaitsRestoresTheTerminal) {
  open_edit_form();
  const std::optional<pid_t> pid = tmux().program_pid();
  ASSERT_TRUE(pid.has_value());
  ASSERT_EQ(kill(*pid, GetParam().signal_number), 0);
  expect_exit_with(128 + GetParam().signal_number);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalStopTest,
                         testing::Values(StopCase{"Term", SIGTERM}, StopCase{"Hangup", SIGHUP},
                                         StopCase{"Interrupt", SIGINT}),
                         [](const testing::TestParamInfo<StopCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(TerminalSessionTest, TooSmallTerminalShowsAMessageUntilItIsLargeEnough) {
  open_edit_form();
  const std::string full_screen = tmux().capture();
  tmux().resize(60, 20);
  expect_text("needs a terminal of at least 80 columns and 25 rows");
  tmux().resize(80, 25);
  ASSERT_TRUE(tmux().wait_until([&](const std::string& pane) { return pane == full_screen; }))
      << tmux().capture();
  // The editor still answers its keys.
  tmux().press("Escape");
  expect_text("Press any key to begin calculation...");
}

TEST_F(TerminalSessionTest, OutputNotATerminalIsRefusedBeforeTheScreenIsTouched) {
  start(scratch_.path(), " > " + shell_quote((scratch_.path() / "out").string()));
  const std::optional<int> status = tmux().wait_for_exit();
  ASSERT_TRUE(status.has_value()) << tmux().capture();
  EXPECT_NE(*status, 0);
  EXPECT_EQ(scratch_.read_file("out"), "");
  EXPECT_NE(tmux().capture().find("heatbal: "), std::string::npos) << tmux().capture();
}

TEST(TerminalRefusalTest, InputNotATerminalGivesOneLineAndAFailingStatus) {
  TempDirectory scratch;
  const std::string command = BINARY + " < /dev/null > " +
                              shell_quote((scratch.path() / "out").string()) + " 2> " +
                              shell_quote((scratch.path() / "err").string());
  const int raw_status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw_status));
  EXPECT_NE(WEXITSTATUS(raw_status), 0);
  EXPECT_EQ(scratch.read_file("out"), "");
  const std::string message = scratch.read_file("err");
  ASSERT_FALSE(message.empty());
  EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
}

}  // namespace
}  // namespace heatbal
