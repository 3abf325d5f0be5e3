/*
 * Checks the results table in its two forms, drawn on a console screen and returned as a list of
 * lines, against one expected text. A plant filled by hand feeds both, so a difference points to
 * the layout and not to a calculation. The screen tests read back rows and the cursor, while the
 * line tests also look at trailing blanks, wrapping at 80 columns and rounding of double values.
 */
#include "heatbal/results_report.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/console.hpp"
#include "driver/optimizer_dialogue.hpp"
#include "heatbal/document/balance_document.hpp"
#include "if97_cycle/if97_balance.hpp"
#include "support/scripted_keys.hpp"

namespace heatbal {
namespace {

// A plant filled by hand: the report only reads the tables, so its layout needs no engine.
PlantModel hand_filled_plant() {
  // An extraction row draws on two indexes: state 20 + k gives its pressure, temperature,
  // enthalpy, quality and power, and state k gives the heater pressure and flow. "Extr #1" thus
  // shows 408.5 from state 21 beside 380.0 and 31234 from state 1.
  PlantModel plant;
  const auto set_state = [&](int state, float pressure, float temperature, float enthalpy,
                             float flow) {
    plant.state_pressure[state] = pressure;
    plant.state_temperature[state] = temperature;
    plant.state_enthalpy[state] = enthalpy;
    plant.state_flow[state] = flow;
  };
  set_state(17, 1450.0f, 1000.0f, 1490.5f, 480000.0f);
  set_state(20, 1390.0f, 1000.0f, 1491.7f, 478080.0f);
  // The zero flows of states 21 to 25 must not appear: the expected rows show the flows of states
  // 1 to 5.
  set_state(21, 408.5f, 700.3f, 1360.2f, 0.0f);
  set_state(22, 182.75f, 540.1f, 1290.9f, 0.0f);
  set_state(23, 59.125f, 580.4f, 1320.6f, 0.0f);
  set_state(24, 12.9f, 220.3f, 1150.2f, 0.0f);
  set_state(25, 0.736725f, 91.7f, 1010.8f, 0.0f);
  const float heater_pressure[] = {380.0f, 170.0f, 55.0f, 12.0f, 0.736725f};
  const float heater_flow[] = {31234.0f, 25000.0f, 12000.0f, 15000.0f, 380000.0f};
  const float quality[] = {1.0f, 1.0f, 1.0f, 0.987f, 0.9123f};
  const float power[] = {11234.0f, 9876.4f, 15000.5f, 12000.0f, 27000.0f};
  // The arrays count from 0 and the plant's tables from 1, hence k - 1. For k = 4, quality 0.987
  // goes to state 24 and pressure 12.0 to state 4.
  for (int k = 1; k <= 5; ++k) {
    plant.state_pressure[k] = heater_pressure[k - 1];
    plant.state_flow[k] = heater_flow[k - 1];
    plant.state_quality[20 + k] = quality[k - 1];
    plant.section_power[20 + k] = power[k - 1];
  }
  // A tie that must go up: 75110.5 is shown as 75111, while 9349.49 below stays 9349.
  plant.generator_output = 75110.5f;
  plant.gross_heat_rate = 9349.49f;
  return plant;
}

// The keys are declared before the console because members are built in that order and the console
// is constructed from them.
class ResultsReportTest : public ::testing::Test {
 protected:
  // The report as the screen shows it.
  std::string shown(const PlantModel& plant, std::optional<int> pass = std::nullopt) {
    show_results_report(console_, plant, pass);
    return console_.screen().text();
  }
  ScriptedKeys keys_;
  Console console_{keys_};
};

// The rows carry no trailing blanks. Several values test the rounding: 182.75 shows as 182.8,
// 15000.5 as 15001 and 0.9123 as 0.912.
const std::string REPORT_LINES_1_TO_16 =
    "LOCATION  PRESS    TEMP   ENTHPY  QUAL   FWH P    FLOW    POWER\n"
    "--------  ------  ------  ------  -----  -----  --------  -----\n"
    "\n"
    "Blr out   1450.0  1000.0  1490.5  1.000    0.0   480000\n"
    "Trb  in   1390.0  1000.0  1491.7  1.000    0.0   478080\n"
    "Extr #1    408.5   700.3  1360.2  1.000  380.0    31234   11234\n"
    "Extr #2    182.8   540.1  1290.9  1.000  170.0    25000    9876\n"
    "Extr #3     59.1   580.4  1320.6  1.000   55.0    12000   15001\n"
    "Extr #4     12.9   220.3  1150.2  0.987   12.0    15000   12000\n"
    "Trb out      0.7    91.7  1010.8  0.912    0.7   380000   27000\n"
    "                                                          -----\n"
    "                                GENERATOR OUTPUT(kwe)     75111\n"
    "                            GROSS HEAT RATE(Btu/kwhr)     9349\n"
    "                            (before aux loads)\n"
    "\n"
    "\n";

// Fills the expected text to the screen's 25 rows: 16 + 9 without the pass line, 17 + 8 with it.
std::string blank_rows(int count) {
  return std::string(static_cast<std::size_t>(count), '\n');
}

TEST_F(ResultsReportTest, WritesTheTableAndTotalsOnLines1To16) {
  // Earlier output moves the cursor and leaves text behind, so the exact comparison holds only if
  // the report starts at the top row and none of that text remains.
  console_.write_text("left over from before", true);
  EXPECT_EQ(shown(hand_filled_plant()), REPORT_LINES_1_TO_16 + blank_rows(9));
  // The driver's questions follow on line 17.
  EXPECT_EQ(console_.cursor_row(), 17);
  EXPECT_EQ(console_.cursor_col(), 1);
}

TEST_F(ResultsReportTest, AddsThePassLineWhileOptimizing) {
  const PlantModel plant = hand_filled_plant();
  EXPECT_EQ(shown(plant, 3), REPORT_LINES_1_TO_16 + "Pass # 3\n" + blank_rows(8));
  EXPECT_EQ(console_.screen().row_text(17).substr(0, 9), "Pass # 3 ");
  // The pass line takes row 17, so the cursor ends one row lower than without it.
  EXPECT_EQ(console_.cursor_row(), 18);
}

// The rule is the floor of value + 0.5, which sends -2.5 to -2; rounding a half away from zero
// would give -3.
TEST_F(ResultsReportTest, TotalsRoundHalfUpWithoutIntermediateRounding) {
  struct Case {
    float value;
    const char* shown;
  };
  const Case cases[] = {
      {99.5f, " 100"},
      {std::nextafter(99.5f, 0.0f), " 99"},
      // In single precision 0.49999997 + 0.5 would round up to 1.
      {std::nextafter(0.5f, 0.0f), " 0"},
      // In single precision 8388609 + 0.5 would round to the even 8388610.
      {8388609.0f, " 8388609"},
      {-2.5f, "-2"},
  };
  // Column index 57 is the sign's place just before the first digit, the same in both rows: a
  // blank for 99, a minus for -2.
  for (const Case& c : cases) {
    PlantModel plant = hand_filled_plant();
    plant.generator_output = c.value;
    plant.gross_heat_rate = c.value;
    // Called only to redraw the screen; the returned text is not needed.
    shown(plant);
    EXPECT_EQ(console_.screen().trimmed_row(12).substr(57), c.shown) << c.value;
    EXPECT_EQ(console_.screen().trimmed_row(13).substr(57), c.shown) << c.value;
  }
}

TEST(ResultsReportLines, AreTheScreenRowsWithTheBlanksTheScreenShows) {
  const std::vector<std::string> lines = results_report_lines(hand_filled_plant(), 3);
  // An assertion that stops the test, since lines[16] below must exist.
  ASSERT_EQ(lines.size(), 17u);
  // The totals keep the number form's trailing blank; the pass line too.
  EXPECT_EQ(lines[11], "                                GENERATOR OUTPUT(kwe)     75111 ");
  EXPECT_EQ(lines[16], "Pass # 3 ");
  std::string joined;
  for (const std::string& row : screen_width_rows(lines)) joined += row + '\n';
  EXPECT_EQ(joined, REPORT_LINES_1_TO_16 + "Pass # 3\n");
}

TEST(ResultsReportLines, ALineWiderThanTheScreenGoesOnOverTheNextRows) {
  // 84 characters: the first 80 fill a row, and the rest becomes "bc" once its blanks are cut. The
  // line of exactly 80 must not produce an empty row after it.
  const std::string wide = std::string(80, 'a') + "bc  ";
  const std::vector<std::string> rows = screen_width_rows({"x  ", wide, std::string(80, 'd'), ""});
  EXPECT_EQ(rows,
            (std::vector<std::string>{"x", std::string(80, 'a'), "bc", std::string(80, 'd'), ""}));
}

// The IF97 balance keeps doubles: each goes into its field as it is, so a value just below a
// rounding boundary stays below it (its float would round up: 686.45 - 1e-9 is 686.45f).
TEST(ResultsReportLines, OfAnIf97BalanceLayEachDoubleIntoItsField) {
  const PlantModel fits = hand_filled_plant();
  If97Balance plant;
  // Widening a float to double is exact, so both plants hold equal values and their reports must
  // match.
  for (int state = 1; state <= STATE_COUNT; ++state) {
    plant.state_pressure[state] = fits.state_pressure[state];
    plant.state_temperature[state] = fits.state_temperature[state];
    plant.state_enthalpy[state] = fits.state_enthalpy[state];
    plant.state_flow[state] = fits.state_flow[state];
    plant.state_quality[state] = fits.state_quality[state];
    plant.section_power[state] = fits.section_power[state];
  }
  plant.generator_output = fits.generator_output;
  plant.gross_heat_rate = fits.gross_heat_rate;
  // Laid in as the fits' floats are, the same balance gives the same report.
  EXPECT_EQ(results_report_lines(document::document_from_if97(plant), 3),
            results_report_lines(fits, 3));

  // Floats near 686 lie about 0.00006 apart and near 75806 about 0.008, so a pass through float
  // would lose the 1e-9 and show 75807 instead of 75806.
  plant.state_temperature[21] = 686.45 - 1e-9;
  plant.generator_output = 75806.5 - 1e-9;
  const std::vector<std::string> lines = results_report_lines(document::document_from_if97(plant));
  EXPECT_EQ(lines[5].substr(0, 32), "Extr #1    408.5   686.4  1360.2");
  EXPECT_EQ(lines[11], "                                GENERATOR OUTPUT(kwe)     75806 ");
}

}  // namespace
}  // namespace heatbal
