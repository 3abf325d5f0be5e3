#include "report/optimizer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "balance/heat_balance.hpp"
#include "console/console.hpp"
#include "console/scripted_keys.hpp"
#include "form/form_operations.hpp"
#include "report/results_report.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {
namespace {

constexpr const char* COMPLETED = "Optimize completed-press any key to continue";
constexpr const char* PASS_LIMIT = "Pass limit reached - search stopped at pass 10";

// Field numbers of the heater pressures, the reheat flag and the temperature limit.
constexpr int HEATER_PRESSURE_FIELD[] = {0, 11, 13, 15, 17};
constexpr int REHEAT_FIELD = 19;
constexpr int TEMP_LIMIT_FIELD = 20;

// The field values of the sample plant file, as the form reads them back.
std::array<float, MAX_FIELDS + 1> sample_fields() {
  ScriptedKeys keys;
  Console console(keys);
  ScreenForm form;
  load_screen_file(console, form, HEATBAL_SOURCE_DIR "/hb.scr");
  read_back_fields(console, form);
  return form.field_value;
}

// The sample plant on the real engine, calculated as the driver does before it offers the search.
class OptimizerTest : public ::testing::Test {
 protected:
  void calculate() {
    load_plant_inputs(fields_, plant_);
    run_heat_balance(plant_);
  }
  void set_heater_pressures(float p1, float p2, float p3, float p4) {
    const float pressures[] = {p1, p2, p3, p4};
    for (int k = 1; k <= 4; ++k) fields_[HEATER_PRESSURE_FIELD[k]] = pressures[k - 1];
  }
  // One search, with one key for the completion wait; collects every page it cleared.
  void optimize() {
    keys_.key("k");
    console_.record_pages(true);
    optimize_extraction_pressures(console_, plant_, optimizer_);
    pages_ = console_.take_pages();
    console_.record_pages(false);
  }
  // The report page of pass k (page 0 is the screen the search started on).
  const ScreenGrid& pass_page(int pass) const { return pages_.at(static_cast<std::size_t>(pass)); }

  std::array<float, MAX_FIELDS + 1> fields_ = sample_fields();
  ScriptedKeys keys_;
  Console console_{keys_};
  PlantModel plant_;
  OptimizerState optimizer_;
  std::vector<ScreenGrid> pages_;
};

TEST_F(OptimizerTest, SamplePlantCalculatesAndSettlesWithinThePassTable) {
  ASSERT_NO_THROW(calculate());
  EXPECT_NEAR(plant_.generator_output, 75000.0f, 2500.0f);
  EXPECT_NEAR(plant_.gross_heat_rate, 9350.0f, 100.0f);
  const float starting_heat_rate = plant_.gross_heat_rate;

  optimize();
  EXPECT_TRUE(optimizer_.settled);
  EXPECT_GE(optimizer_.optimizer_pass, 2.0f);
  EXPECT_LT(optimizer_.optimizer_pass, 10.0f);
  EXPECT_EQ(plant_.optimizer_active, 0.0f);
  // Only lower heat rates are kept, so the pass history never rises.
  const int passes = static_cast<int>(optimizer_.optimizer_pass);
  EXPECT_LE(optimizer_.pass_heat_rate[1], starting_heat_rate);
  for (int pass = 2; pass <= passes; ++pass) {
    EXPECT_LE(optimizer_.pass_heat_rate[pass], optimizer_.pass_heat_rate[pass - 1]);
  }
  EXPECT_EQ(optimizer_.pass_heat_rate[passes], optimizer_.pass_heat_rate[passes - 1]);
  EXPECT_EQ(plant_.gross_heat_rate, optimizer_.pass_heat_rate[passes]);
  EXPECT_LT(plant_.gross_heat_rate, starting_heat_rate);
}

TEST_F(OptimizerTest, ShowsAReportWithItsPassLineAfterEveryPassAndAFinalOneWithout) {
  calculate();
  show_results_report(console_, plant_, optimizer_);
  for (int line = 0; line < 3; ++line) console_.write_text("", true);
  console_.write_text("Optimize (Y/N)...? Y", true);
  optimize();

  const int passes = static_cast<int>(optimizer_.optimizer_pass);
  ASSERT_EQ(pages_.size(), static_cast<std::size_t>(passes + 1));
  EXPECT_EQ(pass_page(0).trimmed_row(20), "Optimize (Y/N)...? Y");
  EXPECT_EQ(pass_page(0).trimmed_row(21), "Optimizing...Wait");
  for (int pass = 1; pass <= passes; ++pass) {
    EXPECT_EQ(pass_page(pass).trimmed_row(1).substr(0, 8), "LOCATION");
    EXPECT_EQ(pass_page(pass).trimmed_row(17), "Pass # " + std::to_string(pass));
  }
  EXPECT_EQ(pass_page(passes).trimmed_row(18), COMPLETED);

  const ScreenGrid& final_screen = console_.screen();
  EXPECT_EQ(final_screen.trimmed_row(1).substr(0, 8), "LOCATION");
  EXPECT_EQ(final_screen.trimmed_row(17), "");
  EXPECT_EQ(console_.cursor_row(), 17);
}

TEST_F(OptimizerTest, WithAllHeatersAbsentRunsTwoPassesWithoutATrial) {
  set_heater_pressures(0, 0, 0, 0);
  fields_[REHEAT_FIELD] = 0;  // reheat needs heater 2
  calculate();
  const float starting_heat_rate = plant_.gross_heat_rate;
  optimize();

  EXPECT_EQ(optimizer_.trial_balances, 0);
  EXPECT_EQ(optimizer_.optimizer_pass, 2.0f);
  EXPECT_EQ(optimizer_.pass_heat_rate[1], starting_heat_rate);
  EXPECT_EQ(optimizer_.pass_heat_rate[2], starting_heat_rate);
  ASSERT_EQ(pages_.size(), 3u);
  EXPECT_EQ(pass_page(1).trimmed_row(17), "Pass # 1");
  EXPECT_EQ(pass_page(2).trimmed_row(17), "Pass # 2");
  EXPECT_EQ(pass_page(2).trimmed_row(18), COMPLETED);
}

TEST_F(OptimizerTest, TemperatureLimitKeepsEveryRaisedHeaterBelowIt) {
  calculate();
  const PlantModel start = plant_;
  optimize();
  ASSERT_GT(plant_.state_pressure[1], start.state_pressure[1]);  // unlimited, heater 1 rises

  const float limit = 400.0f;  // below heater 1's starting saturation temperature less 10 F
  fields_[TEMP_LIMIT_FIELD] = limit;
  plant_ = PlantModel{};
  calculate();
  optimize();
  for (int heater = 1; heater <= 4; ++heater) {
    if (plant_.state_pressure[heater] > start.state_pressure[heater]) {
      EXPECT_LT(sat_temp(plant_.state_pressure[heater]) - 10.0f, limit) << heater;
    }
  }
  EXPECT_LE(plant_.state_pressure[1], start.state_pressure[1]);
}

TEST_F(OptimizerTest, ARaiseToExactlyTheLimitIsRefusedWithoutACalculation) {
  // Heater 1 alone, whose best pressure lies below its starting one: unlimited, its first
  // raise is calculated, rejected, and the lowering comes back from the raised pressure.
  set_heater_pressures(380, 0, 0, 0);
  fields_[REHEAT_FIELD] = 0;
  const float raised = 380.0f * PRESSURE_STEP_FACTOR;
  const float limit_at_raise = sat_temp(raised) - 10.0f;
  ASSERT_EQ(static_cast<double>(sat_temp(raised)) - 10.0, static_cast<double>(limit_at_raise));

  struct Run {
    int trials;
    float pressure;
  };
  const auto run_with_limit = [&](float limit) {
    fields_[TEMP_LIMIT_FIELD] = limit;
    plant_ = PlantModel{};
    calculate();
    optimize();
    return Run{optimizer_.trial_balances, plant_.state_pressure[1]};
  };
  const Run unlimited = run_with_limit(0);
  const Run just_above = run_with_limit(std::nextafter(limit_at_raise, 1000.0f));
  const Run equal = run_with_limit(limit_at_raise);

  ASSERT_LT(unlimited.pressure, 380.0f);
  EXPECT_EQ(just_above.trials, unlimited.trials);
  // Refused: neither the raise nor the step back from it is calculated.
  EXPECT_EQ(equal.trials, unlimited.trials - 2);
  EXPECT_EQ(equal.pressure, unlimited.pressure);
}

TEST_F(OptimizerTest, ASecondSearchStartsFromTheOptimizedPressures) {
  calculate();
  optimize();
  const PlantModel optimized = plant_;
  optimize();

  EXPECT_EQ(optimizer_.optimizer_pass, 2.0f);
  EXPECT_EQ(pass_page(1).trimmed_row(17), "Pass # 1");
  for (int heater = 1; heater <= 4; ++heater) {
    EXPECT_EQ(plant_.state_pressure[heater], optimized.state_pressure[heater]) << heater;
  }
  EXPECT_EQ(optimizer_.pass_heat_rate[1], optimized.gross_heat_rate);
}

TEST_F(OptimizerTest, AKeyTypedAheadEndsTheCompletionWaitAtOnce) {
  calculate();
  keys_.type_ahead("x");
  optimize_extraction_pressures(console_, plant_, optimizer_);
  EXPECT_EQ(keys_.remaining(), 0u);
  EXPECT_EQ(plant_.optimizer_active, 0.0f);
}

TEST_F(OptimizerTest, WaitsForAKeyOnlyAfterTheCompletionMessage) {
  calculate();
  EXPECT_THROW(optimize_extraction_pressures(console_, plant_, optimizer_), ScriptExhausted);
  const int passes = static_cast<int>(optimizer_.optimizer_pass);
  EXPECT_EQ(console_.screen().trimmed_row(17), "Pass # " + std::to_string(passes));
  EXPECT_EQ(console_.screen().trimmed_row(18), COMPLETED);
}

// The PRESS and FWH P columns of one extraction row, as shown.
struct ShownPressures {
  float extraction;
  float heater;
};
ShownPressures shown_pressures(const ScreenGrid& page, int heater) {
  const std::string row = page.row_text(5 + heater);
  return {std::stof(row.substr(10, 6)), std::stof(row.substr(41, 5))};
}

TEST_F(OptimizerTest, EveryReportShowsTheBalanceAtTheKeptPressures) {
  calculate();
  optimize();
  pages_.push_back(console_.screen());
  // The tables of the plant hold the last trial, which the search rejected.
  ASSERT_NE(plant_.state_pressure[24], 1.075f * plant_.state_pressure[4]);

  for (std::size_t page = 1; page < pages_.size(); ++page) {
    for (int heater = 1; heater <= 4; ++heater) {
      const ShownPressures shown = shown_pressures(pages_[page], heater);
      EXPECT_NEAR(shown.extraction, 1.075f * shown.heater, 0.11f) << page << " " << heater;
    }
  }

  // The final report is the report of a fresh calculation at the optimized pressures.
  PlantModel fresh;
  load_plant_inputs(fields_, fresh);
  for (int heater = 1; heater <= 4; ++heater) {
    fresh.state_pressure[heater] = plant_.state_pressure[heater];
  }
  run_heat_balance(fresh);
  EXPECT_EQ(fresh.gross_heat_rate, plant_.gross_heat_rate);
  ScriptedKeys keys;
  Console console(keys);
  show_results_report(console, fresh, optimizer_);
  EXPECT_EQ(console_.screen().text(), console.screen().text());
}

TEST_F(OptimizerTest, StopsAtThePassLimitAndSaysSo) {
  // Heater pressures in reverse order, far from their best: the search does not settle.
  set_heater_pressures(196, 933, 162, 1139);
  fields_[REHEAT_FIELD] = 0;
  calculate();
  optimize();

  EXPECT_FALSE(optimizer_.settled);
  EXPECT_EQ(optimizer_.optimizer_pass, 10.0f);
  EXPECT_NE(optimizer_.pass_heat_rate[10], optimizer_.pass_heat_rate[9]);
  ASSERT_EQ(pages_.size(), 11u);
  EXPECT_EQ(pass_page(10).trimmed_row(17), "Pass # 10");
  EXPECT_EQ(pass_page(10).trimmed_row(18), PASS_LIMIT);
  EXPECT_EQ(pass_page(10).trimmed_row(19), COMPLETED);
  EXPECT_EQ(plant_.optimizer_active, 0.0f);
  EXPECT_EQ(plant_.gross_heat_rate, optimizer_.pass_heat_rate[10]);
}

}  // namespace
}  // namespace heatbal
