// The search over the heater pressures: what it finds, how it steps, when it stops, and what it
// tells its observer.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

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

// Plants from the random sweep whose search lowers heater 2, and with it the reheat pressure,
// into a region where the expansion after the reheater cannot be calculated; and the first of
// them with heater 2 already at the last pressure that calculates and a temperature limit that
// keeps it from rising, so that its first lowering fails.
struct FailingTrialCase {
  const char* name;
  std::array<float, 21> fields;  // 1 to 20
  float heater_2_kept;           // heater 2's pressure at the end, 0: not checked
};

void PrintTo(const FailingTrialCase& c, std::ostream* os) {
  *os << c.name;
}

const std::array<float, 21> LOW_REHEAT_PLANT = {0,
                                                1059.27173f,
                                                510.110962f,
                                                103980.047f,
                                                0.0102709932f,
                                                13.8549223f,
                                                0.940745413f,
                                                0.716812015f,
                                                0.965199411f,
                                                0.523710668f,
                                                848.960693f,
                                                120.297409f,
                                                0.00178541697f,
                                                62.3702965f,
                                                0.00076384854f,
                                                5.83512688f,
                                                0.00135976577f,
                                                0.717761755f,
                                                0.000737838855f,
                                                1,
                                                0};

std::array<float, 21> at_its_lowest_heater_2(std::array<float, 21> fields) {
  fields[13] = 29.0962009f;  // one step more, 26.45 psia, cannot be calculated
  fields[20] = 240;          // below heater 2's raised saturation temperature less 10 F
  return fields;
}

class OptimizerFailingTrial : public testing_support::SampleSearch,
                              public testing::WithParamInterface<FailingTrialCase> {};

TEST_P(OptimizerFailingTrial, IsNoImprovementAndTheSearchGoesOnToTheBestPlantItCalculated) {
  for (int k = 1; k <= 20; ++k) fields_[k] = GetParam().fields[static_cast<std::size_t>(k)];
  calculate();
  const float starting_heat_rate = plant_.gross_heat_rate;
  OptimizerResult result;
  ASSERT_NO_THROW(result = search());

  int failed = 0;
  float held = starting_heat_rate;
  for (std::size_t k = 0; k < log_.trials.size(); ++k) {
    const OptimizerTrial& trial = log_.trials[k];
    if (trial.improved) held = *trial.heat_rate;
    if (!trial.failed) continue;
    ++failed;
    EXPECT_FALSE(trial.improved);
    EXPECT_FALSE(trial.heat_rate.has_value());
    EXPECT_EQ(trial.error_report, "Illegal function call in module STEAM    at address 0004:0801");
    EXPECT_EQ(trial.heater, 2);
    EXPECT_EQ(trial.direction, TrialDirection::lower);
    // The search goes on with the next heater of the same pass.
    ASSERT_LT(k + 1, log_.trials.size());
    EXPECT_EQ(log_.trials[k + 1].pass, trial.pass);
    EXPECT_EQ(log_.trials[k + 1].heater, 3);
  }
  EXPECT_GT(failed, 0);

  EXPECT_TRUE(result.settled);
  EXPECT_LE(result.pass_heat_rate.front(), starting_heat_rate);
  for (std::size_t pass = 1; pass < result.pass_heat_rate.size(); ++pass) {
    EXPECT_LE(result.pass_heat_rate[pass], result.pass_heat_rate[pass - 1]);
  }
  EXPECT_EQ(held, result.final_balance.gross_heat_rate);
  if (GetParam().heater_2_kept != 0) {
    EXPECT_EQ(plant_.state_pressure[2], GetParam().heater_2_kept);
  }
  // The final balance is the plant at the kept pressures, which calculate.
  PlantModel fresh;
  load_plant_inputs(fields_, fresh);
  for (int heater = 1; heater <= 4; ++heater) {
    fresh.state_pressure[heater] = plant_.state_pressure[heater];
  }
  ASSERT_NO_THROW(run_heat_balance(fresh, context_));
  EXPECT_EQ(fresh.gross_heat_rate, result.final_balance.gross_heat_rate);
}

INSTANTIATE_TEST_SUITE_P(Plants, OptimizerFailingTrial,
                         testing::Values(FailingTrialCase{"LowReheatPressure", LOW_REHEAT_PLANT, 0},
                                         FailingTrialCase{"LowReheatPressureEveryPass",
                                                          {0,
                                                           1022.06537f,
                                                           432.893341f,
                                                           4583881,
                                                           0.0244747289f,
                                                           32.0360413f,
                                                           0.918349862f,
                                                           0.725870728f,
                                                           0.978941202f,
                                                           0.526622891f,
                                                           -760.533936f,
                                                           114.2155f,
                                                           0.000547920121f,
                                                           56.0855141f,
                                                           0.00265744841f,
                                                           7.61807013f,
                                                           0.00286027556f,
                                                           0,
                                                           0.00102170778f,
                                                           1,
                                                           0},
                                                          0},
                                         FailingTrialCase{"FirstLoweringFails",
                                                          at_its_lowest_heater_2(LOW_REHEAT_PLANT),
                                                          29.0962009f}),
                         [](const testing::TestParamInfo<FailingTrialCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace heatbal
