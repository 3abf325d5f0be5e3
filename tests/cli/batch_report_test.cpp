// The report's rows as the batch mode prints them, also when a table row widened past column 80
// goes on over the next row, as on the screen.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "balance/sample_plant.hpp"
#include "cli/batch_mode.hpp"
#include "console/console.hpp"
#include "driver/optimizer_dialogue.hpp"
#include "heatbal/results_report.hpp"
#include "support/scripted_keys.hpp"

namespace heatbal {
namespace {

// A heater 1 pressure this high takes the exponential form in the FWH P column, which makes the
// "Extr #1" row longer than 80 characters.
constexpr const char* WIDENING_PRESSURE = "11=1.005e7";

std::string batch_output(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"heatbal", "--report", HEATBAL_SOURCE_DIR "/hb.scr"};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_batch(static_cast<int>(argv.size()), argv.data(), out, err), 0) << err.str();
  return out.str();
}

// The rows the report takes on the screen, each without trailing blanks.
std::string screen_rows(const PlantModel& plant, int rows) {
  ScriptedKeys keys;
  Console console(keys);
  show_results_report(console, plant);
  std::string text;
  for (int row = 1; row <= rows; ++row) text += console.screen().trimmed_row(row) + '\n';
  return text;
}

TEST(BatchReport, ARowWidenedPastColumn80GoesOnOverTheNextRowAsOnTheScreen) {
  const PlantModel plant =
      sample::calculated(sample::with({{sample::HEATER_1_PRESSURE, 1.005e7f}}));
  const std::string printed = batch_output({"--set", WIDENING_PRESSURE});
  // One row more than usual: the 16 lines of the report and the rest of the widened row.
  EXPECT_EQ(printed, screen_rows(plant, 17));
  EXPECT_NE(printed.find("(before aux loads)\n\n\n"), std::string::npos);
}

TEST(BatchReport, APassReportWithAWidenedRowStillEndsWithItsPassLine) {
  const PlantModel plant =
      sample::calculated(sample::with({{sample::HEATER_1_PRESSURE, 1.005e7f}}));
  const std::vector<std::string> rows = screen_width_rows(results_report_lines(plant, 2));
  ASSERT_EQ(rows.size(), 18u);
  EXPECT_EQ(rows[14], "                            (before aux loads)");
  EXPECT_EQ(rows[17], "Pass # 2");
}

}  // namespace
}  // namespace heatbal
