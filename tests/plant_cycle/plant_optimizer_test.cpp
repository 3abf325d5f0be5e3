// The search over a plant description's heater pressures: for the classic plant it is the
// screen file's IF97 search to the bit (passes, every pass heat rate, the kept pressures, trial
// by trial), with and without the heater temperature limit; trials the cycle cannot calculate
// count as not better.

#include "heatbal/plant/plant_optimizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "heatbal/if97/property_cache.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "if97/plant_fields.hpp"
#include "if97_cycle/if97_balance.hpp"
#include "if97_cycle/if97_optimizer.hpp"
#include "plant_cycle/example_plants.hpp"

namespace heatbal {
namespace {

using if97_testing::Fields;
using if97_testing::sample_plant;
using if97_testing::sample_plant_with;

struct SearchPlant {
  const char* name;
  Fields fields;
};

void PrintTo(const SearchPlant& plant, std::ostream* os) {
  *os << plant.name;
}

// Every trial as the search reports it.
template <typename Balance>
class TrialLog : public BasicOptimizerObserver<Balance> {
 public:
  void on_trial(const BasicOptimizerTrial<Balance>& trial) override {
    trials.push_back({trial.heater, trial.pressure, trial.heat_rate.value_or(-1), trial.failed});
  }
  struct Entry {
    int heater;
    double pressure;
    double heat_rate;
    bool failed;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> trials;
};

class ClassicPlantSearch : public ::testing::TestWithParam<SearchPlant> {};

TEST_P(ClassicPlantSearch, IsTheScreenFilesIf97SearchToTheBit) {
  const Fields& fields = GetParam().fields;
  If97Balance screen = run_heat_balance_if97(fields);
  TrialLog<If97Balance> screen_log;
  const If97OptimizerResult expected = optimize_extraction_pressures(screen, &screen_log);

  CalculationContext context;
  plant::PlantSearchBalance plant =
      plant::plant_search_start(plant::classic_plant_description(fields), context);
  TrialLog<plant::PlantSearchBalance> plant_log;
  const plant::PlantOptimizerResult result =
      plant::optimize_heater_pressures(plant, context, &plant_log);

  EXPECT_EQ(result.passes, expected.passes);
  EXPECT_EQ(result.settled, expected.settled);
  EXPECT_EQ(result.pass_heat_rate, expected.pass_heat_rate);
  EXPECT_EQ(result.trial_balances, expected.trial_balances);
  EXPECT_TRUE(plant_log.trials.size() == screen_log.trials.size() &&
              std::equal(plant_log.trials.begin(), plant_log.trials.end(),
                         screen_log.trials.begin(), [](const auto& a, const auto& b) {
                           return a.heater == b.heater && a.pressure == b.pressure &&
                                  a.heat_rate == b.heat_rate && a.failed == b.failed;
                         }));
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    EXPECT_EQ(result.final_balance.state_pressure[k], expected.final_balance.state_pressure[k])
        << "heater " << k;
  }
  EXPECT_EQ(result.final_balance.balance.totals.gross_heat_rate,
            expected.final_balance.gross_heat_rate);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenPlants, ClassicPlantSearch,
    ::testing::Values(
        SearchPlant{"sample", sample_plant()},
        SearchPlant{"no reheat", sample_plant_with({{REHEAT, 0}})},
        SearchPlant{"heater 2 absent, no reheat",
                    sample_plant_with({{HEATER_2_PRESSURE, 0}, {REHEAT, 0}})},
        SearchPlant{"heater 3 absent (no flash)", sample_plant_with({{HEATER_3_PRESSURE, 0}})},
        SearchPlant{"temperature limit binds", sample_plant_with({{TEMPERATURE_LIMIT, 470}})},
        SearchPlant{"no blowdown, no leak-off",
                    sample_plant_with({{BLOWDOWN, 0}, {HEATER_1_LEAKOFF, 0}})}),
    [](const auto& test) {
      std::string name;
      for (const char c : std::string(test.param.name)) name += std::isalnum(c) ? c : '_';
      return name;
    });

// The seven-heater unit: its first heater raised toward the boiler pressure reaches trials the
// cycle cannot calculate (a TTD of 0 against the extraction steam); each counts as not better,
// the search goes on from the last calculated pressure and settles lower than it started.
TEST(PlantSearch, FailedTrialsAreNotBetterAndTheSearchGoesOn) {
  CalculationContext context;
  plant::PlantSearchBalance plant =
      plant::plant_search_start(plant_testing::seven_heaters(), context);
  const double start_heat_rate = plant.gross_heat_rate;
  TrialLog<plant::PlantSearchBalance> log;
  const plant::PlantOptimizerResult result = plant::optimize_heater_pressures(plant, context, &log);

  const auto failed = std::count_if(log.trials.begin(), log.trials.end(),
                                    [](const auto& trial) { return trial.failed; });
  EXPECT_GT(failed, 0);
  for (const auto& trial : log.trials) {
    if (trial.failed) {
      EXPECT_EQ(trial.heat_rate, -1) << "a failed trial has no heat rate";
    }
  }
  EXPECT_TRUE(result.settled);
  EXPECT_LT(result.pass_heat_rate.back(), start_heat_rate);
  EXPECT_EQ(result.pass_heat_rate.back(), result.final_balance.balance.totals.gross_heat_rate);
  // The last two passes end on exactly the same heat rate: the stop.
  ASSERT_GE(result.passes, 2);
  EXPECT_EQ(result.pass_heat_rate[result.pass_heat_rate.size() - 1],
            result.pass_heat_rate[result.pass_heat_rate.size() - 2]);
  // The final balance is the plant at the kept pressures.
  for (std::size_t k = 1; k < plant.state_pressure.size(); ++k) {
    EXPECT_EQ(result.final_balance.balance.heaters[k - 1].shell_pressure, plant.state_pressure[k]);
  }
}

// Heater 1 of the classic plant at 1200 psia: its first raise would put the extraction
// (1.075 times 1320 psia) above the turbine inlet (1390 psia). The cycle could compute that as a
// compression, but no plant file may hold it: the trial cannot be calculated and the heater is
// lowered instead.
TEST(PlantSearch, ATrialOutOfThePressureOrderCannotBeCalculated) {
  CalculationContext context;
  plant::PlantSearchBalance plant = plant::plant_search_start(
      plant::classic_plant_description(sample_plant_with({{HEATER_1_PRESSURE, 1200}})), context);
  TrialLog<plant::PlantSearchBalance> log;
  const plant::PlantOptimizerResult result = plant::optimize_heater_pressures(plant, context, &log);
  ASSERT_GE(log.trials.size(), 2u);
  EXPECT_EQ(log.trials[0].heater, 1);
  EXPECT_TRUE(log.trials[0].failed);
  EXPECT_EQ(log.trials[0].pressure, 1200 * 1.1);
  EXPECT_EQ(log.trials[1].heater, 1);
  EXPECT_EQ(log.trials[1].pressure, 1200 / 1.1) << "lowered from the starting pressure";
  for (const auto& trial : log.trials) {
    if (trial.heater == 1 && !trial.failed) {
      EXPECT_LT(trial.pressure * 1.075, 1390) << "a calculated trial keeps the order";
    }
  }
  EXPECT_LT(result.final_balance.state_pressure[1], 1200);
}

// Every heater of the seven is varied in each pass, heater 1 first and in order.
TEST(PlantSearch, VariesEveryHeaterInOrderEachPass) {
  CalculationContext context;
  plant::PlantSearchBalance plant =
      plant::plant_search_start(plant_testing::seven_heaters(), context);
  std::vector<std::vector<int>> heaters_by_pass;
  struct Order : plant::PlantOptimizerObserver {
    std::vector<std::vector<int>>* passes;
    void on_trial(const plant::PlantOptimizerTrial& trial) override {
      if (passes->size() < static_cast<std::size_t>(trial.pass)) passes->emplace_back();
      std::vector<int>& heaters = passes->back();
      if (heaters.empty() || heaters.back() != trial.heater) heaters.push_back(trial.heater);
    }
  } order;
  order.passes = &heaters_by_pass;
  plant::optimize_heater_pressures(plant, context, &order);
  ASSERT_FALSE(heaters_by_pass.empty());
  for (const std::vector<int>& heaters : heaters_by_pass) {
    EXPECT_EQ(heaters, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  }
}

// A heater out of service is never varied; the others are.
TEST(PlantSearch, SkipsAHeaterOutOfService) {
  plant::PlantDescription description = plant_testing::seven_heaters();
  description.heaters[4].in_service = false;
  CalculationContext context;
  plant::PlantSearchBalance plant = plant::plant_search_start(description, context);
  TrialLog<plant::PlantSearchBalance> log;
  plant::optimize_heater_pressures(plant, context, &log);
  EXPECT_TRUE(std::none_of(log.trials.begin(), log.trials.end(),
                           [](const auto& trial) { return trial.heater == 5; }));
  EXPECT_TRUE(std::any_of(log.trials.begin(), log.trials.end(),
                          [](const auto& trial) { return trial.heater == 6; }));
}

// With a heater temperature limit no raised trial's shell saturation, less 10 F, reaches it.
TEST(PlantSearch, TemperatureLimitHoldsForEveryRaisedTrial) {
  plant::PlantDescription description = plant_testing::seven_heaters();
  const double limit = 520;  // F; heater 1 starts at 900 psia, about 532 F
  description.heater_temperature_limit = limit;
  CalculationContext context;
  plant::PlantSearchBalance plant = plant::plant_search_start(description, context);
  struct Raised : plant::PlantOptimizerObserver {
    std::vector<std::pair<int, double>> trials;
    void on_trial(const plant::PlantOptimizerTrial& trial) override {
      if (trial.direction == TrialDirection::raise)
        trials.emplace_back(trial.heater, trial.pressure);
    }
  } raised;
  plant::optimize_heater_pressures(plant, context, &raised);
  bool heater_1_raised = false;
  for (const auto& [heater, pressure] : raised.trials) {
    heater_1_raised = heater_1_raised || heater == 1;
    EXPECT_LT(context.if97_properties().saturation_temperature(pressure) - 10, limit)
        << "heater " << heater << " at " << pressure;
  }
  EXPECT_FALSE(heater_1_raised) << "heater 1 starts above the limit: it is only lowered";
  EXPECT_FALSE(raised.trials.empty());
}

}  // namespace
}  // namespace heatbal
