// Speed of one complete optimizer run on the sample plant: every pass and the balance its report
// shows, and the final balance; with the fits' balances and with IF97's. optimizer_run measures
// the default build; the other runs of the fits take the extended evaluation alone, or one
// technique alone. optimizer_run_with_pages formats every pass's report page as the screen and
// the batch output show it, and results_report_page is one such page alone.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/results_report.hpp"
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

// Formats the report page of every pass, as a front-end that shows them does.
class PassPageFormatter : public OptimizerObserver {
 public:
  void on_pass(const OptimizerPass& pass) override {
    const std::vector<std::string> page = results_report_lines(*pass.kept_balance, pass.number);
    benchmark::DoNotOptimize(page.data());
  }
};

// Each run starts from a fresh calculation context with the given settings.
void optimizer_run_with(benchmark::State& state, const CalculationContext& settings,
                        OptimizerObserver* observer = nullptr) {
  const PlantModel start = calculated_sample_plant();
  OptimizerResult result;
  for (auto _ : state) {
    PlantModel plant = start;
    CalculationContext context(settings);  // the settings, no kept results
    result = optimize_extraction_pressures(plant, context, observer);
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
void optimizer_run_with_pages(benchmark::State& state) {
  PassPageFormatter pages;
  optimizer_run_with(state, CalculationContext(), &pages);
}

void results_report_page(benchmark::State& state) {
  const PlantModel plant = calculated_sample_plant();
  for (auto _ : state) {
    const std::vector<std::string> page = results_report_lines(plant, 1);
    benchmark::DoNotOptimize(page.data());
  }
}

BENCHMARK(optimizer_run)->Unit(benchmark::kMicrosecond);
BENCHMARK(optimizer_run_with_pages)->Unit(benchmark::kMicrosecond);
BENCHMARK(results_report_page)->Unit(benchmark::kMicrosecond);
BENCHMARK(optimizer_run_extended)->Unit(benchmark::kMicrosecond);
BENCHMARK(optimizer_run_fast_only)->Unit(benchmark::kMicrosecond);
BENCHMARK(optimizer_run_reuse_only)->Unit(benchmark::kMicrosecond);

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

// The same IF97 search with every property call computed: the figure the reuse is measured
// against.
void optimizer_run_if97_no_reuse(benchmark::State& state) {
  const std::filesystem::path sample =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "hb.scr";
  std::ifstream file(sample, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  const If97Balance start = run_heat_balance_if97(read_screen_form(bytes.str()).field_value);
  If97OptimizerResult result;
  for (auto _ : state) {
    If97Balance plant = start;
    CalculationContext context(default_property_evaluation(), ResultReuse::off);
    result = optimize_extraction_pressures(plant, context);
    benchmark::DoNotOptimize(result.final_balance.gross_heat_rate);
  }
  state.counters["balances"] = result.trial_balances + result.passes;
}
BENCHMARK(optimizer_run_if97_no_reuse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace heatbal::bench
