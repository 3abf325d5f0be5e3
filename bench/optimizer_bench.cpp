// Speed of one complete optimizer run on the sample plant: every pass and the balance its report
// shows, and the final balance. optimizer_run measures the default build; the other runs take
// the extended evaluation alone, or one technique alone.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/screen_form.hpp"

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

// Each run starts from a fresh calculation context with the given settings.
void optimizer_run_with(benchmark::State& state, const CalculationContext& settings) {
  const PlantModel start = calculated_sample_plant();
  OptimizerResult result;
  for (auto _ : state) {
    PlantModel plant = start;
    CalculationContext context(settings);  // the settings, no kept results
    result = optimize_extraction_pressures(plant, context);
    benchmark::DoNotOptimize(result.final_balance.gross_heat_rate);
  }
  // Trials, plus one balance at the kept pressures for each pass's report.
  state.counters["passes"] = result.passes;
  state.counters["trial_balances"] = result.trial_balances;
  state.counters["balances"] = result.trial_balances + result.passes;
}

// The default build: fast evaluation, results reused.
void optimizer_run(benchmark::State& state) {
  optimizer_run_with(state, CalculationContext());
}
// The extended evaluation alone, nothing reused.
void optimizer_run_extended(benchmark::State& state) {
  optimizer_run_with(state, CalculationContext(PropertyEvaluation::extended, ResultReuse::off));
}
void optimizer_run_fast_only(benchmark::State& state) {
  optimizer_run_with(state, CalculationContext(PropertyEvaluation::fast, ResultReuse::off));
}
void optimizer_run_reuse_only(benchmark::State& state) {
  optimizer_run_with(state, CalculationContext(PropertyEvaluation::extended, ResultReuse::on));
}
BENCHMARK(optimizer_run)->Unit(benchmark::kMicrosecond);
BENCHMARK(optimizer_run_extended)->Unit(benchmark::kMicrosecond);
BENCHMARK(optimizer_run_fast_only)->Unit(benchmark::kMicrosecond);
BENCHMARK(optimizer_run_reuse_only)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace heatbal::bench
