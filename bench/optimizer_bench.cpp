// Speed of one complete optimizer run on the sample plant: every pass with its report, the
// completion wait (answered by a scripted key) and the final report.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "balance/heat_balance.hpp"
#include "console/console.hpp"
#include "console/scripted_keys.hpp"
#include "form/form_operations.hpp"
#include "report/optimizer.hpp"

namespace heatbal::bench {
namespace {

// The sample plant file beside this directory, loaded and calculated as the driver does before
// it offers the search.
PlantModel calculated_sample_plant() {
  const std::filesystem::path sample =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "hb.scr";
  ScriptedKeys keys;
  Console console(keys);
  ScreenForm form;
  load_screen_file(console, form, sample.string());
  read_back_fields(console, form);
  PlantModel plant;
  load_plant_inputs(form.field_value, plant);
  run_heat_balance(plant);
  return plant;
}

void optimizer_run(benchmark::State& state) {
  const PlantModel start = calculated_sample_plant();
  OptimizerState optimizer;
  for (auto _ : state) {
    PlantModel plant = start;
    ScriptedKeys keys;
    keys.key("k");
    Console console(keys);
    optimize_extraction_pressures(console, plant, optimizer);
    benchmark::DoNotOptimize(plant.gross_heat_rate);
  }
  // Trials, plus one balance at the kept pressures for each pass's report and the final one.
  const int passes = static_cast<int>(optimizer.optimizer_pass);
  state.counters["passes"] = passes;
  state.counters["trial_balances"] = optimizer.trial_balances;
  state.counters["balances"] = optimizer.trial_balances + passes + 1;
}
BENCHMARK(optimizer_run)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace heatbal::bench
