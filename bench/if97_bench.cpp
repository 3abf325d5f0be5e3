// Speed of one heat balance computed with IF97 properties, to set beside heat_balance, and of
// an IF97 sweep (a study of the sample plant with --steam if97) on one thread and on several.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "heatbal/calculation_context.hpp"
#include "if97_cycle/if97_balance.hpp"
#include "study/case_calculation.hpp"
#include "study/row_format.hpp"
#include "study/study_runner.hpp"
#include "study/sweep_cases.hpp"

namespace heatbal::bench {

namespace {

// The sample plant (fields 1..20), with or without reheat.
std::array<float, 21> sample_plant_fields(float reheat) {
  return {0,   1000,  1450, 480000, .01f, 60,    .88f, .86f,   .985f,  1.5f, 0,
          380, .001f, 170,  .0015f, 55,   .001f, 12,   .0005f, reheat, 0};
}

void heat_balance_if97(benchmark::State& state, float reheat) {
  const std::array<float, 21> fields = sample_plant_fields(reheat);
  for (auto _ : state) {
    const If97Balance balance = run_heat_balance_if97(fields);
    benchmark::DoNotOptimize(balance.gross_heat_rate);
  }
}

BENCHMARK_CAPTURE(heat_balance_if97, reheat, 1.0f);
BENCHMARK_CAPTURE(heat_balance_if97, no_reheat, 0.0f);

constexpr std::int64_t IF97_SWEEP_CASES = 4'000;

class DiscardingSink : public RowSink {
 public:
  void take(StudyRow&& row) override { bytes += row.text.size(); }
  std::size_t bytes = 0;
};

// A sweep of heater 1's pressure over 200..700 psia with IF97 properties, as
// `--steam if97 --sweep 11=200:700:N` calculates it. Arguments: threads; 1 for the optimizer;
// 1 for the reuse of property results (as the program runs), 0 for every call computed.
void if97_sweep(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const bool optimize = state.range(1) != 0;
  const bool reuse = state.range(2) != 0;
  const std::int64_t count = optimize ? IF97_SWEEP_CASES / 20 : IF97_SWEEP_CASES;
  const SweepRange heater_1{11, 200, 700, count};
  FieldValues fields{};
  const std::array<float, 21> sample = sample_plant_fields(1.0f);
  for (int k = 1; k <= 20; ++k) fields[k] = sample[k];
  StudyPlan plan{{heater_1.field}, optimize};
  const std::unique_ptr<RowFormat> format = csv_row_format(plan);
  CaseCalculation calculation = if97_case_calculation(optimize);
  if (!reuse) {
    calculation = [inner = calculation](std::span<const float> field_value,
                                        CalculationContext& context) {
      context.set_reuse(ResultReuse::off);
      return inner(field_value, context);
    };
  }
  const StudyWork work{fields, plan, calculation, format.get()};
  std::int64_t failed = 0;
  for (auto _ : state) {
    SweepCases cases({heater_1});
    DiscardingSink sink;
    failed = run_study(cases, work, jobs, sink).failed;
    benchmark::DoNotOptimize(sink.bytes);
  }
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["cases"] = static_cast<double>(count);
}

BENCHMARK(if97_sweep)
    ->ArgNames({"jobs", "optimize", "reuse"})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({15, 0, 0})
    ->Args({15, 0, 1})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({15, 1, 0})
    ->Args({15, 1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace heatbal::bench
