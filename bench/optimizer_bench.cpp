// Speed of one complete optimizer run on the sample plant: every pass and the balance its report
// shows, and the final balance; with the fits' balances and with IF97's.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/screen_form.hpp"
#include "if97_cycle/if97_optimizer.hpp"

namespace heatbal::bench {
namespace {

// The sample plant file beside this directory, read and calculated as the program does before
// it offers the search.
PlantModel calculated_sample_plant() {
  const std::filesystem::path sample =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "hb.scr";
  std::ifstream file(sample, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  const ScreenForm form = read_screen_form(bytes.str());
  CalculationContext context;
  return calculate_balance(form.field_value, context);
}

// Each run starts from a fresh calculation context.
void optimizer_run(benchmark::State& state) {
  const PlantModel start = calculated_sample_plant();
  OptimizerResult result;
  for (auto _ : state) {
    PlantModel plant = start;
    CalculationContext context;
    result = optimize_extraction_pressures(plant, context);
    benchmark::DoNotOptimize(result.final_balance.gross_heat_rate);
  }
  // Trials, plus one balance at the kept pressures for each pass's report.
  state.counters["passes"] = result.passes;
  state.counters["trial_balances"] = result.trial_balances;
  state.counters["balances"] = result.trial_balances + result.passes;
}
BENCHMARK(optimizer_run)->Unit(benchmark::kMillisecond);

// The same search with IF97 balances of the sample plant.
void optimizer_run_if97(benchmark::State& state) {
  const std::filesystem::path sample =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "hb.scr";
  std::ifstream file(sample, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  const If97Balance start = run_heat_balance_if97(read_screen_form(bytes.str()).field_value);
  If97OptimizerResult result;
  for (auto _ : state) {
    If97Balance plant = start;
    result = optimize_extraction_pressures(plant);
    benchmark::DoNotOptimize(result.final_balance.gross_heat_rate);
  }
  state.counters["passes"] = result.passes;
  state.counters["trial_balances"] = result.trial_balances;
  state.counters["balances"] = result.trial_balances + result.passes;
}
BENCHMARK(optimizer_run_if97)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace heatbal::bench
