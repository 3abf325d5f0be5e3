// The search over the heater pressures: what it finds, how it steps, when it stops, and what it
// tells its observer.

#include <gtest/gtest.h>

#include <cmath>

#include "optimizer/sample_search.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {
namespace {

using testing_support::REHEAT_FIELD;
using testing_support::TEMP_LIMIT_FIELD;

class OptimizerSearch : public testing_support::SampleSearch {};

TEST_F(OptimizerSearch, SamplePlantSettlesWithinThePassLimitAtALowerHeatRate) {
  ASSERT_NO_THROW(calculate());
  EXPECT_NEAR(plant_.generator_output, 75000.0f, 2500.0f);
  EXPECT_NEAR(plant_.gross_heat_rate, 9350.0f, 100.0f);
  const float starting_heat_rate = plant_.gross_heat_rate;

  const OptimizerResult& result = search();
  EXPECT_TRUE(result.settled);
  EXPECT_GE(result.passes, 2);
  EXPECT_LT(result.passes, PASS_LIMIT);
  ASSERT_EQ(result.pass_heat_rate.size(), static_cast<std::size_t>(result.passes));
  // Only lower heat rates are kept, so the pass history never rises.
  EXPECT_LE(result.pass_heat_rate.front(), starting_heat_rate);
  for (std::size_t pass = 1; pass < result.pass_heat_rate.size(); ++pass) {
    EXPECT_LE(result.pass_heat_rate[pass], result.pass_heat_rate[pass - 1]);
  }
  const std::size_t last = result.pass_heat_rate.size() - 1;
  EXPECT_EQ(result.pass_heat_rate[last], result.pass_heat_rate[last - 1]);
  EXPECT_EQ(plant_.gross_heat_rate, result.pass_heat_rate[last]);
  EXPECT_LT(plant_.gross_heat_rate, starting_heat_rate);
}

TEST_F(OptimizerSearch, TellsTheObserverOfEveryTrialAndEveryPass) {
  calculate();
  const OptimizerResult& result = search();

  ASSERT_EQ(log_.passes.size(), static_cast<std::size_t>(result.passes));
  for (std::size_t k = 0; k < log_.passes.size(); ++k) {
    EXPECT_EQ(log_.passes[k].number, static_cast<int>(k) + 1);
    EXPECT_EQ(log_.passes[k].heat_rate, result.pass_heat_rate[k]);
  }
  ASSERT_EQ(log_.trials.size(), static_cast<std::size_t>(result.trial_balances));
  ASSERT_GT(log_.trials.size(), 0u);
  // Each improved trial's heat rate is below the heat rate the search held before it.
  float held = log_.trials.front().heat_rate.value_or(0);
  int improved = 0;
  for (const OptimizerTrial& trial : log_.trials) {
    EXPECT_GE(trial.heater, 1);
    EXPECT_LE(trial.heater, 4);
    EXPECT_GE(trial.pass, 1);
    EXPECT_LE(trial.pass, result.passes);
    EXPECT_FALSE(trial.failed);  // every trial of the sample plant calculates
    ASSERT_TRUE(trial.heat_rate.has_value());
    if (trial.improved) {
      ++improved;
      held = *trial.heat_rate;
    }
  }
  EXPECT_GT(improved, 0);
  EXPECT_EQ(held, result.final_balance.gross_heat_rate);
  // The last pass's report shows the final balance.
  EXPECT_EQ(log_.kept_balances.back().gross_heat_rate, result.final_balance.gross_heat_rate);
}

TEST_F(OptimizerSearch, WithAllHeatersAbsentRunsTwoPassesWithoutATrial) {
  set_heater_pressures(0, 0, 0, 0);
  fields_[REHEAT_FIELD] = 0;  // reheat needs heater 2
  calculate();
  const float starting_heat_rate = plant_.gross_heat_rate;
  const OptimizerResult& result = search();

  EXPECT_EQ(result.trial_balances, 0);
  EXPECT_EQ(result.passes, 2);
  EXPECT_EQ(result.pass_heat_rate, (std::vector<float>{starting_heat_rate, starting_heat_rate}));
  EXPECT_TRUE(log_.trials.empty());
}

TEST_F(OptimizerSearch, TemperatureLimitKeepsEveryRaisedHeaterBelowIt) {
  calculate();
  const PlantModel start = plant_;
  search();
  ASSERT_GT(plant_.state_pressure[1], start.state_pressure[1]);  // unlimited, heater 1 rises

  const float limit = 400.0f;  // below heater 1's starting saturation temperature less 10 F
  fields_[TEMP_LIMIT_FIELD] = limit;
  plant_ = PlantModel{};
  calculate();
  search();
  for (int heater = 1; heater <= 4; ++heater) {
    if (plant_.state_pressure[heater] > start.state_pressure[heater]) {
      EXPECT_LT(sat_temp(plant_.state_pressure[heater]) - 10.0f, limit) << heater;
    }
  }
  EXPECT_LE(plant_.state_pressure[1], start.state_pressure[1]);
}

TEST_F(OptimizerSearch, ARaiseToExactlyTheLimitIsRefusedWithoutACalculation) {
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
    const OptimizerResult& result = search();
    return Run{result.trial_balances, plant_.state_pressure[1]};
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

TEST_F(OptimizerSearch, ASecondSearchStartsFromTheOptimizedPressures) {
  calculate();
  search();
  const PlantModel optimized = plant_;
  const OptimizerResult& second = search();

  EXPECT_EQ(second.passes, 2);
  for (int heater = 1; heater <= 4; ++heater) {
    EXPECT_EQ(plant_.state_pressure[heater], optimized.state_pressure[heater]) << heater;
  }
  EXPECT_EQ(second.pass_heat_rate.front(), optimized.gross_heat_rate);
}

TEST_F(OptimizerSearch, EveryPassShowsTheBalanceAtTheKeptPressures) {
  calculate();
  const OptimizerResult& result = search();
  // The tables of the plant hold the last trial, which the search rejected.
  ASSERT_NE(plant_.state_pressure[24], 1.075f * plant_.state_pressure[4]);
  for (const PlantModel& kept : log_.kept_balances) {
    for (int heater = 1; heater <= 4; ++heater) {
      EXPECT_EQ(kept.state_pressure[20 + heater], 1.075f * kept.state_pressure[heater]) << heater;
    }
  }

  // The final balance is a fresh calculation at the optimized pressures.
  PlantModel fresh;
  load_plant_inputs(fields_, fresh);
  for (int heater = 1; heater <= 4; ++heater) {
    fresh.state_pressure[heater] = plant_.state_pressure[heater];
  }
  run_heat_balance(fresh, context_);
  EXPECT_EQ(fresh.gross_heat_rate, plant_.gross_heat_rate);
  EXPECT_EQ(fresh.generator_output, result.final_balance.generator_output);
  EXPECT_EQ(fresh.gross_heat_rate, result.final_balance.gross_heat_rate);
}

TEST_F(OptimizerSearch, StopsAtThePassLimitUnsettled) {
  // Heater pressures in reverse order, far from their best: the search does not settle.
  set_heater_pressures(196, 933, 162, 1139);
  fields_[REHEAT_FIELD] = 0;
  calculate();
  const OptimizerResult& result = search();

  EXPECT_FALSE(result.settled);
  EXPECT_EQ(result.passes, PASS_LIMIT);
  ASSERT_EQ(result.pass_heat_rate.size(), 10u);
  EXPECT_NE(result.pass_heat_rate[9], result.pass_heat_rate[8]);
  EXPECT_EQ(plant_.gross_heat_rate, result.pass_heat_rate[9]);
}

}  // namespace
}  // namespace heatbal
