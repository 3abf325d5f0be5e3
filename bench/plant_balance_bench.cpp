// Speed of one plant balance through the general cycle: the seven-heater unit of
// examples/seven-heaters.toml (a deaerator, a feed pump, a drain pumped forward), to set beside
// heat_balance_if97/reheat, the classic plant through the same cycle. plant_balance_if97 keeps
// one context over the balances, as a sweep or an optimizer does; plant_balance_if97_fresh
// starts each balance on a new context, as a single run does; plant_balance_if97_sweep keeps
// one context over balances of which no two are alike (heater 5's TTD moves a little each
// time), as a sweep over a heater's TTD does: what is kept from one balance to the next is
// only what that TTD leaves alone.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "heatbal/plant/plant_cycle.hpp"
#include "tests/plant_cycle/example_plants.hpp"

namespace heatbal::bench {

namespace {

void plant_balance_if97(benchmark::State& state, plant::PlantDescription (*make)()) {
  const plant::PlantDescription plant = make();
  CalculationContext context;
  for (auto _ : state) {
    const plant::PlantBalance balance = plant::calculate_plant(plant, context);
    benchmark::DoNotOptimize(balance.totals.net_heat_rate);
  }
}

void plant_balance_if97_fresh(benchmark::State& state, plant::PlantDescription (*make)()) {
  const plant::PlantDescription plant = make();
  for (auto _ : state) {
    CalculationContext context;
    const plant::PlantBalance balance = plant::calculate_plant(plant, context);
    benchmark::DoNotOptimize(balance.totals.net_heat_rate);
  }
}

void plant_balance_if97_sweep(benchmark::State& state, plant::PlantDescription (*make)()) {
  plant::PlantDescription plant = make();
  const std::size_t heater = plant.heaters.size() - 3;
  const double ttd = plant.heaters[heater].ttd.value_or(0);
  CalculationContext context;
  std::int64_t step = 0;
  for (auto _ : state) {
    plant.heaters[heater].ttd = ttd + 1e-7 * static_cast<double>(++step);
    const plant::PlantBalance balance = plant::calculate_plant(plant, context);
    benchmark::DoNotOptimize(balance.totals.net_heat_rate);
  }
}

BENCHMARK_CAPTURE(plant_balance_if97, seven_heaters, plant_testing::seven_heaters);
BENCHMARK_CAPTURE(plant_balance_if97, ideal_reheat_regenerative,
                  plant_testing::ideal_reheat_regenerative);
BENCHMARK_CAPTURE(plant_balance_if97_fresh, seven_heaters, plant_testing::seven_heaters);
BENCHMARK_CAPTURE(plant_balance_if97_fresh, ideal_reheat_regenerative,
                  plant_testing::ideal_reheat_regenerative);
BENCHMARK_CAPTURE(plant_balance_if97_sweep, seven_heaters, plant_testing::seven_heaters);

}  // namespace

}  // namespace heatbal::bench
