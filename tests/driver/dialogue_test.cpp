#include "driver/dialogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "driver/program.hpp"
#include "driver/report_listener.hpp"
#include "heatbal/results_report.hpp"
#include "support/scripted_keys.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using testing_support::read_whole_file;
using testing_support::ScopedWorkingDirectory;
using testing_support::TempDirectory;

constexpr const char* OPTIMIZE_DONE = "Optimize completed-press any key to continue";

// One run of the dialogue on a scripted keyboard, keeping every page it cleared.
struct Session {
  ScriptedKeys keys;
  Console console{keys};
  Program program{console};

  Session() { console.record_pages(true); }
  int run() { return run_dialogue(program); }
  // The pages shown and cleared, in order, then the screen as it stands at the end.
  std::vector<ScreenGrid> pages() {
    std::vector<ScreenGrid> all = console.take_pages();
    all.push_back(console.screen());
    return all;
  }
};

bool shows(const ScreenGrid& grid, std::string_view text) {
  return grid.text().find(text) != std::string::npos;
}

int count_showing(const std::vector<ScreenGrid>& pages, std::string_view text) {
  int count = 0;
  for (const ScreenGrid& page : pages) count += shows(page, text) ? 1 : 0;
  return count;
}

// The row of `page` that begins with `label` (blanks before it included), or "" if none does.
std::string row_starting(const ScreenGrid& page, std::string_view label) {
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    const std::string text = page.trimmed_row(row);
    if (text.rfind(label, 0) == 0) return text;
  }
  return {};
}

std::string sample_plant() {
  return read_whole_file(HEATBAL_SOURCE_DIR "/hb.scr");
}

// The sample plant with the text after one label's colon replaced.
std::string sample_plant_with(std::string_view label, std::string_view old_value,
                              std::string_view new_value) {
  std::string text = sample_plant();
  const std::size_t line = text.find(label);
  const std::size_t value = text.find(std::string(":") + std::string(old_value), line);
  if (line == std::string::npos || value == std::string::npos) return {};
  text.replace(value + 1, old_value.size(), new_value);
  return text;
}

// Keys that take the loaded form through the editor and the first calculation.
void leave_editor(ScriptedKeys& keys) {
  keys.esc().type("x");
}

// The forms as the editor left them for a calculation: the page each "WAIT..." cleared.
std::vector<ScreenGrid> edited_forms(const std::vector<ScreenGrid>& pages) {
  std::vector<ScreenGrid> forms;
  for (const ScreenGrid& page : pages) {
    if (page.trimmed_row(24) == "Press any key to begin calculation...") forms.push_back(page);
  }
  return forms;
}

TEST(DialogueTest, TitleScreenAsksForTheScreenFile) {
  Session session;
  EXPECT_THROW(session.run(), ScriptExhausted);
  const ScreenGrid& screen = session.console.screen();
  const std::vector<std::string> expected = {
      "     STEAM POWER PLANT HEAT BALANCE WITH FEEDWATER HEATER OPTIMIZATION",
      "",
      "                   Default screen filespec is HB.SCR",
      "",
      "       Screen may be modified and/or new screens created and saved",
      "                         as simple ASCII files",
  };
  for (int row = 1; row <= SCREEN_ROWS; ++row) {
    std::string want;
    if (row >= 5 && row <= 10) want = expected[static_cast<std::size_t>(row - 5)];
    if (row == 20) want = "                         Screen Filespec...?";
    EXPECT_EQ(screen.trimmed_row(row), want) << "row " << row;
  }
  EXPECT_EQ(screen.cursor_row, 20);
  EXPECT_EQ(screen.cursor_col, 46);
  EXPECT_TRUE(screen.cursor_visible);
  EXPECT_EQ(screen.at(5, 6).color, 14);
  EXPECT_EQ(screen.at(20, 26).color, 14);
}

TEST(DialogueTest, FileAnswerNamesTheScreenFileAndBlankMeansTheDefault) {
  TempDirectory dir;
  dir.write_file("small.scr", "SMALL FORM\r\nValue A:  12\r\n");
  dir.write_file("hb.scr", "DEFAULT FORM\r\nValue B:  7\r\n");
  ScopedWorkingDirectory in_dir(dir.path());
  struct Case {
    std::string answer;
    const char* first_line;
  };
  const Case cases[] = {
      {(dir.path() / "small.scr").string(), "SMALL FORM"},
      {"small.scr", "SMALL FORM"},
      {"  small.scr  ", "SMALL FORM"},
      {"", "DEFAULT FORM"},
      {"    ", "DEFAULT FORM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answer \"" + c.answer + "\"");
    Session session;
    session.keys.type(c.answer + "\r");
    EXPECT_THROW(session.run(), ScriptExhausted);  // the editor waits for its first key
    const ScreenGrid& screen = session.console.screen();
    EXPECT_EQ(screen.trimmed_row(1), c.first_line);
    EXPECT_EQ(screen.trimmed_row(23), "Use up/down/home/end keys to change fields");
  }
}

TEST(DialogueTest, CalculationShowsWaitThenReportThenBothQuestions) {
  TempDirectory dir;
  const std::string plant = dir.write_file("plant.scr", sample_plant()).string();
  Session session;
  session.keys.type(plant + "\r");
  leave_editor(session.keys);
  session.keys.type("n\r").type("n\r");
  ASSERT_EQ(session.run(), 0);
  EXPECT_EQ(session.keys.remaining(), 0u);
  const std::vector<ScreenGrid> pages = session.pages();
  ASSERT_GE(pages.size(), 2u);
  // The page the report cleared is the calculation's: "WAIT..." alone on row 1.
  const ScreenGrid& wait_page = pages[pages.size() - 2];
  EXPECT_EQ(wait_page.text(), "WAIT...\n" + std::string(SCREEN_ROWS - 1, '\n'));
  const ScreenGrid& screen = pages.back();
  EXPECT_EQ(screen.trimmed_row(1).rfind("LOCATION  PRESS", 0), 0u);
  EXPECT_EQ(screen.trimmed_row(17), "");
  EXPECT_EQ(screen.trimmed_row(18), "");
  EXPECT_EQ(screen.trimmed_row(19), "");
  EXPECT_EQ(screen.trimmed_row(20), "Optimize (Y/N)...? n");
  EXPECT_EQ(screen.trimmed_row(21), "Revise Original Data (Y/N)...? n");
  EXPECT_EQ(screen.cursor_row, 22);
}

TEST(DialogueTest, OnlyASingleYStartsTheOptimizer) {
  TempDirectory dir;
  const std::string plant = dir.write_file("plant.scr", sample_plant()).string();
  struct Case {
    const char* answer;
    bool optimizes;
  };
  for (const Case& c : {Case{"y", true}, Case{" Y ", true}, Case{"YES", false}, Case{"N", false},
                        Case{"", false}}) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
    Session session;
    session.keys.type(plant + "\r");
    leave_editor(session.keys);
    session.keys.type(std::string(c.answer) + "\r");
    if (c.optimizes) session.keys.type("x").type("N\r");  // the completion key, then no more
    session.keys.type("N\r");
    ASSERT_EQ(session.run(), 0);
    EXPECT_EQ(session.keys.remaining(), 0u);
    const std::vector<ScreenGrid> pages = session.pages();
    EXPECT_EQ(count_showing(pages, OPTIMIZE_DONE), c.optimizes ? 1 : 0);
    EXPECT_EQ(count_showing(pages, "Pass # 1"), c.optimizes ? 1 : 0);
    // After an optimization the question is asked again on the final report, on the same rows.
    const ScreenGrid& screen = pages.back();
    EXPECT_FALSE(shows(screen, "Pass #"));
    EXPECT_EQ(screen.trimmed_row(20).rfind("Optimize (Y/N)...?", 0), 0u);
    EXPECT_EQ(screen.trimmed_row(21), "Revise Original Data (Y/N)...? N");
  }
}

TEST(DialogueTest, OptimizingTwiceAsksTheQuestionsEachTime) {
  TempDirectory dir;
  const std::string plant = dir.write_file("plant.scr", sample_plant()).string();
  Session session;
  session.keys.type(plant + "\r");
  leave_editor(session.keys);
  session.keys.type("Y\r").type("x").type("Y\r").type("x").type("N\r").type("N\r");
  ASSERT_EQ(session.run(), 0);
  EXPECT_EQ(session.keys.remaining(), 0u);
  EXPECT_EQ(count_showing(session.pages(), OPTIMIZE_DONE), 2);
}

TEST(DialogueTest, RevisingShowsTheFormWithTheValuesLastReadAndEditsAgain) {
  TempDirectory dir;
  const std::string plant = dir.write_file("plant.scr", sample_plant()).string();
  struct Case {
    const char* answer;
    bool revises;
  };
  for (const Case& c : {Case{"y", true}, Case{" Y ", true}, Case{"YES", false}, Case{"", false}}) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
    Session session;
    session.keys.type(plant + "\r");
    leave_editor(session.keys);
    // Optimize first: the revised form still shows the heater pressures as entered.
    session.keys.type("Y\r").type("x").type("N\r");
    session.keys.type(std::string(c.answer) + "\r");
    if (c.revises) {
      session.keys.home().type("950");  // boiler outlet temperature, over the sign blank
      leave_editor(session.keys);
      session.keys.type("N\r").type("N\r");
    }
    ASSERT_EQ(session.run(), 0);
    EXPECT_EQ(session.keys.remaining(), 0u);
    const std::vector<ScreenGrid> pages = session.pages();
    EXPECT_EQ(count_showing(pages, "WAIT..."), c.revises ? 2 : 1);
    if (!c.revises) continue;
    // The redisplayed form: every value rewritten after its colon in the general number form
    // (sign blank, digits), where the file had two blanks; 950 was typed over the sign blank.
    const std::vector<ScreenGrid> forms = edited_forms(pages);
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_NE(row_starting(forms[1], "  Boiler outlet temperature").find(":950"),
              std::string::npos);
    EXPECT_NE(row_starting(forms[1], "  Heater 1 pressure").find(": 380"), std::string::npos);
    EXPECT_NE(row_starting(forms[1], "  Generator efficiency").find(": .985"), std::string::npos);
    // The second calculation takes the inputs from the form again.
    const ScreenGrid& screen = pages.back();
    EXPECT_NE(row_starting(screen, "Blr out").find("  950.0  "), std::string::npos);
    EXPECT_NE(row_starting(screen, "Extr #1").find("  380.0  "), std::string::npos);
  }
}

TEST(DialogueTest, FailureBeforeTheFormEndsTheProgramAfterTheReport) {
  TempDirectory dir;
  dir.write_file("empty.scr", "");
  struct Case {
    std::string file;
    const char* message;
  };
  const Case cases[] = {
      {(dir.path() / "missing.scr").string(), "File not found in module "},
      {(dir.path() / "empty.scr").string(), "Input past end of file in module "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Session session;
    session.keys.type(c.file + "\r").type("x");
    EXPECT_EQ(session.run(), 1);
    EXPECT_EQ(session.keys.remaining(), 0u);
    const ScreenGrid& screen = session.console.screen();
    EXPECT_TRUE(shows(screen, c.message)) << screen.text();
    EXPECT_TRUE(shows(screen, "Hit any key to return to system"));
    EXPECT_FALSE(shows(screen, "Hit any key to revise the data"));
  }
}

TEST(DialogueTest, CalculationFailureBringsTheFormBackForRevision) {
  TempDirectory dir;
  const std::string broken = sample_plant_with("Condenser pressure", "  1.5", "  0");
  ASSERT_FALSE(broken.empty());
  const std::string plant = dir.write_file("plant.scr", broken).string();
  Session session;
  session.keys.type(plant + "\r");
  leave_editor(session.keys);
  session.keys.type("x");  // answers the error report
  // On the form shown again: the condenser pressure is field 9.
  session.keys.home();
  for (int i = 0; i < 8; ++i) session.keys.down();
  session.keys.type("1.5");
  leave_editor(session.keys);
  session.keys.type("N\r").type("N\r");
  ASSERT_EQ(session.run(), 0);
  EXPECT_EQ(session.keys.remaining(), 0u);
  const std::vector<ScreenGrid> pages = session.pages();
  EXPECT_EQ(count_showing(pages, "Hit any key to revise the data"), 1);
  EXPECT_EQ(count_showing(pages, "Hit any key to return to system"), 0);
  // The form came back with the values as read, and the mended value reached the calculation.
  const std::vector<ScreenGrid> forms = edited_forms(pages);
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_NE(row_starting(forms[1], "  Condenser pressure").find(":1.5"), std::string::npos);
  EXPECT_NE(row_starting(forms[1], "  Boiler outlet pressure").find(": 1450"), std::string::npos);
  const ScreenGrid& screen = pages.back();
  EXPECT_EQ(screen.trimmed_row(1).rfind("LOCATION", 0), 0u);
  EXPECT_EQ(row_starting(screen, "Trb out").substr(41, 5), "  0.7");
  EXPECT_EQ(screen.trimmed_row(21), "Revise Original Data (Y/N)...? N");
}

TEST(DialogueTest, OverflowOnReadBackBringsTheFormBackWithTheOtherValuesRead) {
  TempDirectory dir;
  const std::string plant = dir.write_file("plant.scr", sample_plant()).string();
  Session session;
  session.keys.type(plant + "\r");
  session.keys.type("1E39").esc();    // field 1 beyond the single-precision range
  session.keys.type("x");             // answers the error report
  session.keys.right().type("1000");  // over the 0 the redisplay wrote after the sign blank
  leave_editor(session.keys);
  session.keys.type("N\r").type("N\r");
  ASSERT_EQ(session.run(), 0);
  EXPECT_EQ(session.keys.remaining(), 0u);
  const std::vector<ScreenGrid> pages = session.pages();
  int report_page = -1;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (shows(pages[i], "Overflow in module ")) report_page = static_cast<int>(i);
  }
  ASSERT_GE(report_page, 0);
  EXPECT_TRUE(
      shows(pages[static_cast<std::size_t>(report_page)], "Hit any key to revise the data"));
  // The redisplay after the report shows the values the read-back could store.
  const std::vector<ScreenGrid> forms = edited_forms(pages);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_NE(row_starting(forms[0], "  Boiler outlet temperature").find(": 1000"),
            std::string::npos);
  EXPECT_NE(row_starting(forms[0], "  Boiler outlet pressure").find(": 1450"), std::string::npos);
  EXPECT_NE(row_starting(pages.back(), "Blr out").find(" 1000.0 "), std::string::npos);
}

// Keeps the report lines of every balance it hears of, and the screen file named then.
class ReportRecorder : public ReportListener {
 public:
  explicit ReportRecorder(const Program& program) : program_(program) {}
  void report_shown(const PlantModel& plant) override {
    heat_rate_rows.push_back(heat_rate_row(results_report_lines(plant)));
    screen_files.push_back(program_.screen_file);
  }

  static std::string heat_rate_row(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line.find("GROSS HEAT RATE") != std::string::npos) return line;
    }
    return {};
  }

  std::vector<std::string> heat_rate_rows;
  std::vector<std::string> screen_files;

 private:
  const Program& program_;
};

TEST(DialogueTest, TheListenerHearsOfEveryReportShownWithItsBalance) {
  TempDirectory dir;
  const std::string plant = dir.write_file("plant.scr", sample_plant()).string();
  Session session;
  ReportRecorder recorder(session.program);
  session.program.report_listener = &recorder;
  session.keys.type(plant + "\r");
  leave_editor(session.keys);
  // Optimize, then revise and calculate again.
  session.keys.type("Y\r").type("x").type("N\r").type("Y\r");
  leave_editor(session.keys);
  session.keys.type("N\r").type("N\r");
  ASSERT_EQ(session.run(), 0);
  EXPECT_EQ(session.keys.remaining(), 0u);

  // The heat rate row of every report page, in the order shown.
  std::vector<std::string> shown;
  for (const ScreenGrid& page : session.pages()) {
    if (page.trimmed_row(1).rfind("LOCATION  PRESS", 0) != 0) continue;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
      if (page.trimmed_row(row).find("GROSS HEAT RATE") != std::string::npos) {
        shown.push_back(page.trimmed_row(row));
      }
    }
  }
  // The first report, at least one pass page, the final report and the second calculation's.
  ASSERT_GE(shown.size(), 4u);
  ASSERT_EQ(recorder.heat_rate_rows.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    std::string heard = recorder.heat_rate_rows[i];
    heard.erase(heard.find_last_not_of(' ') + 1);
    EXPECT_EQ(heard, shown[i]) << "report " << i + 1;
  }
  EXPECT_NE(shown.front(), shown[shown.size() - 2]) << "the optimizer changed nothing";
  for (const std::string& file : recorder.screen_files) EXPECT_EQ(file, plant);
}

// Hears the optimizer's final report with the balance the search started from, for a stamp.
class OptimizationRecorder : public ReportListener {
 public:
  void report_shown(const PlantModel& plant) override { reports.push_back(plant.gross_heat_rate); }
  void optimized_report_shown(const PlantModel& start, const PlantModel& final) override {
    optimized.push_back({start.gross_heat_rate, final.gross_heat_rate});
    reports.push_back(final.gross_heat_rate);
  }
  std::vector<float> reports;
  std::vector<std::pair<float, float>> optimized;
};

TEST(DialogueTest, TheOptimizersFinalReportComesWithTheBalanceItStartedFrom) {
  TempDirectory dir;
  const std::string plant = dir.write_file("plant.scr", sample_plant()).string();
  Session session;
  OptimizationRecorder recorder;
  session.program.report_listener = &recorder;
  session.keys.type(plant + "\r");
  leave_editor(session.keys);
  session.keys.type("Y\r").type("x").type("N\r").type("N\r");
  ASSERT_EQ(session.run(), 0);
  ASSERT_EQ(recorder.optimized.size(), 1u);
  ASSERT_GE(recorder.reports.size(), 3u);
  // The start is the calculation's report, the final one the last report.
  EXPECT_EQ(recorder.optimized[0].first, recorder.reports.front());
  EXPECT_EQ(recorder.optimized[0].second, recorder.reports.back());
  EXPECT_LT(recorder.optimized[0].second, recorder.optimized[0].first);
}

}  // namespace
}  // namespace heatbal
