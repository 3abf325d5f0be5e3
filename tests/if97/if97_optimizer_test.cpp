// The search over the heater pressures with IF97 balances: it settles on the sample plant with
// the fits' stop rule, steps by a factor 1.1 in double, keeps to the heater temperature limit,
// and its final balance is the plant recalculated at the kept pressures.

#include "if97_cycle/if97_optimizer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "heatbal/if97/us.hpp"
#include "plant_fields.hpp"

namespace heatbal {
namespace {

using if97_testing::sample_plant;
using if97_testing::sample_plant_with;

struct SearchLog : If97OptimizerObserver {
  void on_trial(const If97OptimizerTrial& trial) override { trials.push_back(trial); }
  void on_pass(const If97OptimizerPass& pass) override {
    passes.push_back(pass);
    pass_balances.push_back(*pass.kept_balance);
  }
  std::vector<If97OptimizerTrial> trials;
  std::vector<If97OptimizerPass> passes;
  std::vector<If97Balance> pass_balances;
};

TEST(If97Optimizer, SamplePlantSettlesWithinThePassLimitAtALowerHeatRate) {
  If97Balance plant = run_heat_balance_if97(sample_plant());
  const double starting_heat_rate = plant.gross_heat_rate;
  SearchLog log;
  const If97OptimizerResult result = optimize_extraction_pressures(plant, &log);

  EXPECT_TRUE(result.settled);
  EXPECT_GE(result.passes, 2);
  EXPECT_LT(result.passes, PASS_LIMIT);
  ASSERT_EQ(result.pass_heat_rate.size(), static_cast<std::size_t>(result.passes));
  for (std::size_t pass = 1; pass < result.pass_heat_rate.size(); ++pass) {
    EXPECT_LE(result.pass_heat_rate[pass], result.pass_heat_rate[pass - 1]);
  }
  // Settled: the last pass ends with exactly the heat rate of the one before.
  EXPECT_EQ(result.pass_heat_rate.back(), result.pass_heat_rate[result.passes - 2]);
  EXPECT_LT(result.pass_heat_rate.back(), starting_heat_rate);
  EXPECT_EQ(plant.gross_heat_rate, result.pass_heat_rate.back());
  EXPECT_EQ(result.trial_balances, static_cast<int>(log.trials.size()));

  // The final balance is the plant at the kept pressures, calculated afresh.
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    EXPECT_EQ(result.final_balance.state_pressure[k], plant.state_pressure[k]) << k;
  }
  EXPECT_EQ(result.final_balance.gross_heat_rate, result.pass_heat_rate.back());
  const If97Balance recalculated = balance_at_kept_pressures(plant);
  EXPECT_EQ(recalculated.gross_heat_rate, result.final_balance.gross_heat_rate);
  EXPECT_EQ(recalculated.state_flow, result.final_balance.state_flow);
  ASSERT_EQ(log.pass_balances.size(), static_cast<std::size_t>(result.passes));
  EXPECT_EQ(log.pass_balances.back().state_enthalpy, result.final_balance.state_enthalpy);
}

// Each trial moves its heater one step of 1.1 (in double) from the pressure the search holds
// for it: the kept one, or the one of the trial before.
TEST(If97Optimizer, EveryTrialIsOneStepOfTheFactorFromAHeldPressure) {
  If97Balance plant = run_heat_balance_if97(sample_plant());
  std::array<double, HEATER_COUNT + 1> kept{};
  for (int k = 1; k <= HEATER_COUNT; ++k) kept[k] = plant.state_pressure[k];
  SearchLog log;
  optimize_extraction_pressures(plant, &log);
  ASSERT_FALSE(log.trials.empty());
  std::array<double, HEATER_COUNT + 1> last_trial = kept;
  int previous_heater = 0;
  for (const If97OptimizerTrial& trial : log.trials) {
    const int k = trial.heater;
    // Heaters come in order 1 to 4 within a pass, each starting with a raise.
    if (k != previous_heater) {
      EXPECT_EQ(trial.direction, TrialDirection::raise) << k;
    }
    const double factor = IF97_PRESSURE_STEP_FACTOR;
    const auto one_step_from = [&](double base) {
      return trial.direction == TrialDirection::raise ? trial.pressure == base * factor
                                                      : trial.pressure == base / factor;
    };
    EXPECT_TRUE(one_step_from(kept[k]) || one_step_from(last_trial[k]))
        << "pass " << trial.pass << " heater " << k << " pressure " << trial.pressure;
    last_trial[k] = trial.pressure;
    if (trial.improved) kept[k] = trial.pressure;
    previous_heater = k;
  }
}

TEST(If97Optimizer, RaisedHeatersStayBelowTheTemperatureLimit) {
  constexpr float LIMIT = 440;  // F; heater 1 starts at 380 psia, 429.6 F less 10
  If97Balance plant = run_heat_balance_if97(sample_plant_with({{TEMPERATURE_LIMIT, LIMIT}}));
  SearchLog log;
  const If97OptimizerResult result = optimize_extraction_pressures(plant, &log);
  int raises = 0;
  for (const If97OptimizerTrial& trial : log.trials) {
    if (trial.direction != TrialDirection::raise) continue;
    ++raises;
    EXPECT_LT(if97::us::saturation_temperature(trial.pressure) - 10, LIMIT)
        << "heater " << trial.heater;
  }
  EXPECT_GT(raises, 0);
  EXPECT_LT(if97::us::saturation_temperature(result.final_balance.state_pressure[1]) - 10, LIMIT);
}

}  // namespace
}  // namespace heatbal
