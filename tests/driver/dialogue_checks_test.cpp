// The interactive program on questionable data and forms: the plausibility warnings under the
// report, a form that lacks a plant field, a 24-line form through "Revise", and the screen
// file the command line names.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "driver/dialogue.hpp"
#include "driver/program.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/results_report.hpp"
#include "support/scripted_keys.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using testing_support::read_whole_file;
using testing_support::TempDirectory;

std::string sample_plant() {
  return read_whole_file(HEATBAL_SOURCE_DIR "/hb.scr");
}

// The sample plant with the value after one colon's text replaced.
std::string sample_with(std::string text, std::string_view old_value, std::string_view new_value) {
  text.replace(text.find(std::string(":  ") + std::string(old_value)), old_value.size() + 3,
               ":  " + std::string(new_value));
  return text;
}

struct Session {
  TempDirectory dir;
  ScriptedKeys keys;
  Console console{keys};
  Program program{console};

  Session() { console.record_pages(true); }
  // Runs the dialogue on a screen file of this content named on the command line.
  int run(const std::string& content) {
    DialogueOptions options;
    options.screen_file = dir.write_file("plant.scr", content).string();
    return run_dialogue(program, options);
  }
  std::string row(int r) const { return console.screen().trimmed_row(r); }
};

// The report of the plant with these field values, as the screen shows it.
std::vector<std::string> report_of(const ScreenForm& form) {
  CalculationContext context;
  return results_report_lines(calculate_balance(form.field_value, context));
}

TEST(DialogueChecks, StartsOnTheFileTheCommandLineNamesWithoutAsking) {
  Session session;
  EXPECT_THROW(session.run(sample_plant()), ScriptExhausted);  // the editor waits
  const std::vector<ScreenGrid> pages = session.console.take_pages();
  for (const ScreenGrid& page : pages) {
    EXPECT_EQ(page.text().find("Screen Filespec"), std::string::npos) << page.text();
  }
  EXPECT_EQ(session.row(1),
            "              SAMPLE PLANT  -  REHEAT UNIT WITH FOUR FEEDWATER HEATERS");
  EXPECT_EQ(session.row(23), "Use up/down/home/end keys to change fields");
}

// Trailing blanks removed, as a screen row is read.
std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(DialogueChecks, WarningsStandUnderTheReportAndCoverNoTextOfItOrTheQuestions) {
  Session session;
  session.keys.esc().type("x").type("N\r");
  const std::string plant = sample_with(sample_with(sample_plant(), ".88", "88"), ".86", "1.5");
  EXPECT_THROW(session.run(plant), ScriptExhausted);  // at "Revise Original Data (Y/N)...?"
  const std::vector<std::string> report = report_of(session.program.form);
  ASSERT_EQ(report.size(), 16u);  // 14 rows and two empty ones
  for (int row = 1; row <= 14; ++row) {
    EXPECT_EQ(session.row(row), trimmed(report[static_cast<std::size_t>(row - 1)])) << row;
  }
  const std::vector<std::string> warnings = {
      "Warning: field 6 (boiler efficiency) is 88; expected 0 to 1 (88 looks like a",
      "         per cent)",
      "Warning: field 7 (turbine efficiency) is 1.5; expected 0 to 1",
      "Warning: gross heat rate is 60.122143 Btu/kWh; expected more than 3413 Btu/kWh",
      "         (the heat of one kWh)",
  };
  // On the report's two empty rows and the three before the first question, which goes below
  // them as the second does.
  for (int row = 15; row <= 19; ++row) {
    EXPECT_EQ(session.row(row), warnings[static_cast<std::size_t>(row - 15)]) << row;
    EXPECT_EQ(session.console.screen().at(row, 1).color, 13) << row;
  }
  EXPECT_EQ(session.row(20), "Optimize (Y/N)...? N");
  EXPECT_EQ(session.console.screen().at(20, 1).color, 14);
  EXPECT_EQ(session.row(21), "Revise Original Data (Y/N)...?");
}

TEST(DialogueChecks, WarningsThatDoNotFitAreCountedAndTheFinalReportHasItsOwn) {
  Session session;
  session.keys.esc().type("x").type("Y\r").type("x");
  // Five fields no plant can have, and a heat rate below the heat of a kWh.
  std::string plant = sample_with(sample_plant(), ".88", "88");
  plant = sample_with(plant, ".86", "1.5");
  plant = sample_with(plant, ".985", "98.5");
  plant = sample_with(plant, ".01", "2");
  plant = sample_with(plant, "60", "-1");
  EXPECT_THROW(session.run(plant), ScriptExhausted);  // at the second "Optimize (Y/N)...?"
  const std::vector<ScreenGrid> pages = session.console.take_pages();
  // The first report's page and the final report's screen show the same rows under them.
  const ScreenGrid* first_report = nullptr;
  for (const ScreenGrid& page : pages) {
    if (page.trimmed_row(20) == "Optimize (Y/N)...? Y") first_report = &page;
  }
  ASSERT_NE(first_report, nullptr);
  for (const ScreenGrid* screen : {first_report, &session.console.screen()}) {
    EXPECT_EQ(screen->trimmed_row(15),
              "Warning: field 4 (boiler blowdown) is 2; expected 0 to 0.1 (2 looks like a per");
    EXPECT_EQ(screen->trimmed_row(16), "         cent)");
    EXPECT_EQ(screen->trimmed_row(17),
              "Warning: field 5 (pressure drop) is -1 psi; expected 0 to 362.5 psi (a quarter");
    EXPECT_EQ(screen->trimmed_row(18), "         of the boiler outlet pressure)");
    EXPECT_EQ(screen->trimmed_row(19).rfind("... and ", 0), 0u) << screen->trimmed_row(19);
    EXPECT_NE(screen->trimmed_row(19).find(" more warnings (heatbal --report FILE lists them all)"),
              std::string::npos);
  }
  EXPECT_EQ(session.row(20), "Optimize (Y/N)...?");
}

TEST(DialogueChecks, APlausiblePlantShowsNoWarnings) {
  Session session;
  session.keys.esc().type("x");
  EXPECT_THROW(session.run(sample_plant()), ScriptExhausted);
  for (int row = 15; row <= 19; ++row) EXPECT_EQ(session.row(row), "") << row;
  EXPECT_EQ(session.row(20), "Optimize (Y/N)...?");
}

TEST(DialogueChecks, AFormWithoutAPlantFieldEndsWithAReportNamingIt) {
  Session session;
  session.keys.esc().type("x").type("x");
  const int status = session.run("SHORT FORM\r\nA: 1000\r\nB: 1450\r\nC: 480000\r\nD: .01\r\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(session.row(2), "field 5 (pressure drop) is missing from the form");
  EXPECT_EQ(session.row(4), "Hit any key to return to system");
  EXPECT_EQ(session.keys.remaining(), 0u);
}

TEST(DialogueChecks, ATwentyFourLineFormReadsTheSameValuesAfterRevise) {
  Session session;
  // Calculate, revise without a change, calculate again.
  session.keys.esc().type("x").type("N\r").type("Y\r").esc().type("x").type("N\r").type("N\r");
  const std::string plant = sample_plant() + "  remark one\r\n  remark two\r\n";
  ASSERT_EQ(session.run(plant), 0);
  std::vector<std::vector<std::string>> reports;
  for (const ScreenGrid& page : session.console.take_pages()) {
    if (page.trimmed_row(20) != "Optimize (Y/N)...? N") continue;
    std::vector<std::string> rows;
    for (int row = 1; row <= 14; ++row) rows.push_back(page.trimmed_row(row));
    reports.push_back(rows);
  }
  ASSERT_EQ(reports.size(), 1u);  // the second report is the screen at the end
  std::vector<std::string> last;
  for (int row = 1; row <= 14; ++row) last.push_back(session.row(row));
  EXPECT_EQ(reports.front(), last);
  // Both are the sample plant's report.
  EXPECT_EQ(last[12], "                            GROSS HEAT RATE(Btu/kwhr)     9351");
}

}  // namespace
}  // namespace heatbal
