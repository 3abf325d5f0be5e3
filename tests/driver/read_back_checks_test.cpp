// What the interactive program shows and keeps at the read-back, before the key that begins the
// calculation: the --save file written, the warnings over the fields on the form's free rows;
// and after a run-time error's report line, its cause.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "driver/dialogue.hpp"
#include "driver/program.hpp"
#include "driver/read_back_save.hpp"
#include "support/scripted_keys.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using testing_support::read_whole_file;
using testing_support::TempDirectory;

std::string sample_plant() {
  return read_whole_file(HEATBAL_SOURCE_DIR "/hb.scr");
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct Session {
  TempDirectory dir;
  ScriptedKeys keys;
  Console console{keys};
  Program program{console};

  Session() { console.record_pages(true); }
  int run(const std::string& content) {
    DialogueOptions options;
    options.screen_file = dir.write_file("plant.scr", content).string();
    return run_dialogue(program, options);
  }
  std::string row(int r) const { return console.screen().trimmed_row(r); }
};

TEST(ReadBackChecks, TheSaveIsWrittenBeforeTheCalculationKey) {
  Session session;
  ReadBackSave save((session.dir.path() / "saved.scr").string());
  session.program.read_back_save = &save;
  session.keys.type("1050").esc();  // and no key for the calculation: the run ends there
  EXPECT_THROW(session.run(sample_plant()), ScriptExhausted);
  EXPECT_EQ(session.row(24), "Press any key to begin calculation...");
  EXPECT_EQ(session.dir.read_file("saved.scr"),
            replaced(sample_plant(), ":  1000\r\n", ":  1050\r\n"));
}

TEST(ReadBackChecks, TheScreenFileNamedAtTheTitleScreenIsNeverSavedOver) {
  Session session;
  session.dir.write_file("plant.scr", sample_plant());
  // A short name, so that the message stands on one row.
  const testing_support::ScopedWorkingDirectory in_dir(session.dir.path());
  const std::string plant = "plant.scr";
  ReadBackSave save("./" + plant);
  session.program.read_back_save = &save;
  session.keys.type(plant + "\r").type("1050").esc().type("x");  // "x" answers the message
  EXPECT_THROW(run_dialogue(session.program, DialogueOptions{}), ScriptExhausted);
  EXPECT_EQ(read_whole_file(plant), sample_plant());
  bool told = false;
  for (const ScreenGrid& page : session.console.take_pages()) {
    told = told || page.text().find("Not saved: ./" + plant +
                                    ": it is the screen file the form "
                                    "was loaded from") != std::string::npos;
  }
  EXPECT_TRUE(told);
  // The form came back with the values read, and the calculation key is awaited.
  EXPECT_EQ(session.row(3), "  Boiler outlet temperature, F ...................: 1050");
  EXPECT_EQ(session.row(24), "Press any key to begin calculation...");
}

TEST(ReadBackChecks, FieldWarningsStandUnderTheFormBeforeTheCalculationKey) {
  Session session;
  session.keys.esc();
  const std::string plant = replaced(replaced(sample_plant(), ":  .86\r\n", ":  1.5\r\n"),
                                     ":  480000\r\n", ":  480,000\r\n");
  EXPECT_THROW(session.run(plant), ScriptExhausted);
  // The form's 22 lines stay as they are; the warnings take the rows under them that are free.
  // The sample form fills rows 1 to 22: no row is free, and nothing covers the form.
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> rows;
    for (int r = 1; r <= 22; ++r) rows.push_back(session.row(r));
    return rows;
  }();
  EXPECT_EQ(lines[8], "  Turbine efficiency, fraction ...................:  1.5");
  EXPECT_EQ(session.console.screen().text().find("Warning:"), std::string::npos);

  // A shorter form leaves rows free under it.
  Session short_form;
  short_form.keys.esc();
  std::string text =
      replaced(plant, "  Heater temperature limit, F (0 = no limit) .....:  0\r\n", "");
  text = replaced(text, "  Reheat (1 = yes, 0 = no) .......................:  1\r\n", "");
  text = replaced(text, "  Heater 4 leak-off steam, fraction of main steam :  .0005\r\n", "");
  text = replaced(text, "  Heater 4 pressure, psia (0 = no heater) ........:  12\r\n", "");
  text = replaced(text, "  Heater 3 leak-off steam, fraction of main steam :  .001\r\n", "");
  text = replaced(text, "  Heater 3 (open) pressure, psia (0 = no heater) .:  55\r\n", "");
  EXPECT_THROW(short_form.run(text), ScriptExhausted);
  EXPECT_EQ(short_form.row(16), "  Heater 2 leak-off steam, fraction of main steam :  .0015");
  EXPECT_EQ(short_form.row(17), "");
  EXPECT_EQ(short_form.row(18),
            "Warning: field 3 (main steam flow) reads as 480 from '480,000': the number");
  EXPECT_EQ(short_form.row(19), "         stops before the text does");
  EXPECT_EQ(short_form.row(20), "Warning: field 7 (turbine efficiency) is 1.5; expected 0 to 1");
  EXPECT_EQ(short_form.console.screen().at(18, 1).color, 13);
  EXPECT_EQ(short_form.row(24), "Press any key to begin calculation...");
}

TEST(ReadBackChecks, ARunTimeErrorShowsItsCauseUnderTheReport) {
  Session session;
  // The condenser pressure 0: the calculation fails; the report waits for a key.
  session.keys.esc().type("x");
  EXPECT_THROW(session.run(replaced(sample_plant(), ":  1.5\r\n", ":  0\r\n")), ScriptExhausted);
  const std::string screen = session.console.screen().text();
  EXPECT_NE(screen.find("Hit any key to revise the data"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Cause: condenser pressure (field 9) is 0"), std::string::npos) << screen;
}

}  // namespace
}  // namespace heatbal
