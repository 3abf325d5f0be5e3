// The report's rows as the batch mode prints them, also when a table row widened past column 80
// has gone on over the next row and pushed the rest of the report down.

#include "driver/batch_report.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "balance/heat_balance.hpp"
#include "balance/sample_plant.hpp"
#include "console/console.hpp"
#include "console/scripted_keys.hpp"
#include "report/optimizer_state.hpp"
#include "report/results_report.hpp"

namespace heatbal {
namespace {

// A heater 1 pressure this high takes the exponential form in the FWH P column, which makes the
// "Extr #1" row longer than 80 characters.
constexpr float WIDENING_PRESSURE = 1.005e7f;

struct ReportScreen {
  ScriptedKeys keys;
  Console console{keys};

  ReportScreen(float heater_1_pressure, float optimizer_pass) {
    PlantModel plant =
        sample::calculated(sample::with({{sample::HEATER_1_PRESSURE, heater_1_pressure}}));
    OptimizerState optimizer;
    optimizer.optimizer_pass = optimizer_pass;
    plant.optimizer_active = optimizer_pass > 0 ? 1.0f : 0.0f;
    show_results_report(console, plant, optimizer);
  }
};

TEST(BatchReport, TheUsualReportTakesSixteenRowsOrSeventeenWithThePassLine) {
  const ReportScreen plain(380.0f, 0);
  const std::optional<ReportExtent> report = find_report(plain.console.screen());
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->last_row, 16);
  EXPECT_FALSE(report->has_pass_line);

  const ReportScreen pass(380.0f, 3);
  const std::optional<ReportExtent> pass_report = find_report(pass.console.screen());
  ASSERT_TRUE(pass_report.has_value());
  EXPECT_EQ(pass_report->last_row, 17);
  EXPECT_TRUE(pass_report->has_pass_line);
}

TEST(BatchReport, ARowWidenedPastColumn80KeepsEveryLineOfTheReport) {
  const ReportScreen widened(WIDENING_PRESSURE, 0);
  const ScreenGrid& screen = widened.console.screen();
  ASSERT_NE(screen.trimmed_row(6).find("Extr #1"), std::string::npos);
  ASSERT_EQ(screen.trimmed_row(6).size(), 80u) << "the row must go on over the next one";

  const std::string lines = report_lines(screen);
  std::string expected;
  for (int row = 1; row <= 17; ++row) expected += screen.trimmed_row(row) + '\n';
  EXPECT_EQ(lines, expected);
  EXPECT_NE(lines.find("(before aux loads)\n\n\n"), std::string::npos);
}

TEST(BatchReport, APassReportWithAWidenedRowStillEndsWithItsPassLine) {
  const ReportScreen widened(WIDENING_PRESSURE, 2);
  const std::optional<ReportExtent> report = find_report(widened.console.screen());
  ASSERT_TRUE(report.has_value());
  EXPECT_TRUE(report->has_pass_line);
  EXPECT_EQ(report->last_row, 18);
  const std::string lines = report_lines(widened.console.screen());
  EXPECT_EQ(lines.substr(lines.size() - std::string("Pass # 2\n").size()), "Pass # 2\n");
}

TEST(BatchReport, AScreenWithoutAReportGivesNoLines) {
  ScriptedKeys keys;
  Console console(keys);
  console.write_text("WAIT...", true);
  EXPECT_FALSE(find_report(console.screen()).has_value());
  EXPECT_EQ(report_lines(console.screen()), "");
}

}  // namespace
}  // namespace heatbal
