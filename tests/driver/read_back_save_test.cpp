// The interactive program saving the screen file after every read-back of the form.

#include "driver/read_back_save.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "driver/dialogue.hpp"
#include "driver/program.hpp"
#include "support/scripted_keys.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using testing_support::read_whole_file;
using testing_support::TempDirectory;

// One run of the dialogue on a scripted keyboard, saving to `out_file`.
struct SavingSession {
  explicit SavingSession(const std::string& out_file) : save(out_file) {
    console.record_pages(true);
    program.read_back_save = &save;
  }
  std::vector<ScreenGrid> pages() {
    std::vector<ScreenGrid> all = console.take_pages();
    all.push_back(console.screen());
    return all;
  }

  ScriptedKeys keys;
  Console console{keys};
  Program program{console};
  ReadBackSave save;
};

std::string sample_plant() {
  return read_whole_file(HEATBAL_SOURCE_DIR "/hb.scr");
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

bool any_page_shows(const std::vector<ScreenGrid>& pages, std::string_view text) {
  for (const ScreenGrid& page : pages) {
    if (page.text().find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(ReadBackSave, EveryReadBackWritesTheValuesLastRead) {
  TempDirectory dir;
  const std::string plant = dir.write_file("plant.scr", sample_plant()).string();
  const std::string out = (dir.path() / "saved.scr").string();

  // The first read-back: field 1 typed over; the dialogue stops at "Optimize (Y/N)...".
  SavingSession session(out);
  session.keys.type(plant + "\r").type("1050").esc().type("x");
  EXPECT_THROW(run_dialogue(session.program), ScriptExhausted);
  EXPECT_EQ(read_whole_file(out), replaced(sample_plant(), ":  1000\r\n", ":  1050\r\n"));

  // Revised: the second read-back's values replace the first's; field 1 keeps its 1050.
  SavingSession revised(out);
  revised.keys.type(plant + "\r").type("1050").esc().type("x").type("N\r").type("Y\r");
  revised.keys.down().down().type("475000").esc().type("x").type("N\r").type("N\r");
  ASSERT_EQ(run_dialogue(revised.program), 0);
  EXPECT_EQ(revised.keys.remaining(), 0u);
  std::string expected = replaced(sample_plant(), ":  1000\r\n", ":  1050\r\n");
  expected = replaced(expected, ":  480000\r\n", ":  475E3\r\n");
  EXPECT_EQ(read_whole_file(out), expected);
  // The plant file itself is only read.
  EXPECT_EQ(read_whole_file(plant), sample_plant());
}

TEST(ReadBackSave, AValueThatCannotBeWrittenIsShownAndTheDialogueGoesOn) {
  TempDirectory dir;
  // The spare field's number stands in column 77: three characters fit by column 79.
  const std::string narrow_spare =
      replaced(sample_plant(), "  Spare (not used) ...............................:  0",
               "  Spare (not used) " + std::string(55, '.') + ": 0");
  const std::string plant = dir.write_file("plant.scr", narrow_spare).string();
  // A short name, so that the message stands on one row.
  const testing_support::ScopedWorkingDirectory in_dir(dir.path());
  const std::string out = "saved.scr";

  SavingSession session(out);
  session.keys.type(plant + "\r");
  for (int k = 1; k < 10; ++k) session.keys.down();
  session.keys.type("1234").esc().type("x");
  session.keys.type("x");  // answers the message
  session.keys.type("N\r").type("N\r");
  ASSERT_EQ(run_dialogue(session.program), 0);
  EXPECT_EQ(session.keys.remaining(), 0u);
  EXPECT_FALSE(std::filesystem::exists(out));
  const std::vector<ScreenGrid> pages = session.pages();
  EXPECT_TRUE(
      any_page_shows(pages, "Not saved: " + out + ": field 10: the value 1234 cannot end by"));
  EXPECT_TRUE(any_page_shows(pages, CLOSING_CONTINUE));
  // The calculation followed.
  EXPECT_NE(pages.back().text().find("GROSS HEAT RATE"), std::string::npos);
}

TEST(ReadBackSave, AFileValueTheEditorMadeTheUserMendIsWrittenMended) {
  TempDirectory dir;
  const std::string plant =
      dir.write_file("plant.scr", replaced(sample_plant(), ":  1000\r\n", ":  1E39\r\n")).string();
  const std::string out = (dir.path() / "saved.scr").string();

  SavingSession session(out);
  session.keys.type(plant + "\r").esc();  // the read-back overflows: nothing is saved
  session.keys.type("x");                 // answers the error report
  session.keys.right().type("1000").esc().type("x");
  session.keys.type("N\r").type("N\r");
  ASSERT_EQ(run_dialogue(session.program), 0);
  // The mended number in its shortest text.
  EXPECT_EQ(read_whole_file(out), replaced(sample_plant(), ":  1000\r\n", ":  1E3\r\n"));
}

TEST(ReadBackSave, WithoutALoadedFileNothingIsWritten) {
  TempDirectory dir;
  const std::string out = (dir.path() / "saved.scr").string();
  const ReadBackSave save(out);
  EXPECT_EQ(save.save(ScreenForm{}), "no screen file has been loaded");
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace heatbal
