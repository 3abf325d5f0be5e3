// Speed of a study: a sweep of the sample plant on one thread and on many, with the fits, with
// the optimizer and with IF97 properties, in cases per second and as a multiple of one
// calculation of a case done alone, and the process's peak memory after it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "heatbal/document/balance_document.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/screen_form.hpp"
#include "if97_cycle/if97_balance.hpp"
#include "study/row_format.hpp"
#include "study/study_runner.hpp"
#include "study/sweep_cases.hpp"

namespace heatbal::bench {

namespace {

// Cases of each study: a plain sweep of the fits is cheap enough for many.
constexpr std::int64_t PLAIN_CASES = 100'000;
constexpr std::int64_t OPTIMIZER_CASES = 10'000;
constexpr std::int64_t IF97_CASES = 10'000;

enum class Calculation { fits, fits_optimized, if97 };

// The sample reheat plant with four feedwater heaters (fields 1..20).
FieldValues sample_plant_fields() {
  const std::array<float, 21> sample = {0,      1000,  1450,  480000, .01f,   60,    .88f,
                                        .86f,   .985f, 1.5f,  0,      380,    .001f, 170,
                                        .0015f, 55,    .001f, 12,     .0005f, 1,     0};
  FieldValues field{};
  for (int k = 1; k <= 20; ++k) field[k] = sample[k];
  return field;
}

// Takes the rows' text as standard output would, and keeps nothing.
class CountingSink : public RowSink {
 public:
  void take(StudyRow&& row) override { bytes += row.text.size(); }
  std::size_t bytes = 0;
};

// Seconds a case of the sweep takes when calculated alone on this thread, over every
// `stride`-th case: its balance from the field values in a fresh context (and with the
// optimizer, the search from it), and nothing else.
double seconds_per_case_alone(const SweepRange& range, Calculation calculation,
                              std::int64_t stride) {
  FieldValues fields = sample_plant_fields();
  std::int64_t runs = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::int64_t i = 0; i < range.count; i += stride, ++runs) {
    fields[range.field] = range.value(i);
    if (calculation == Calculation::if97) {
      const If97Balance plant = run_heat_balance_if97(fields);
      benchmark::DoNotOptimize(plant.gross_heat_rate);
      continue;
    }
    CalculationContext context;
    PlantModel plant = calculate_balance(fields, context);
    if (calculation == Calculation::fits_optimized) {
      plant = optimize_extraction_pressures(plant, context).final_balance;
    }
    benchmark::DoNotOptimize(plant.gross_heat_rate);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return seconds / static_cast<double>(runs);
}

double peak_memory_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The study of `cases` cases over the heater 1 pressure on state.range(0) threads, each case
// written as a CSV row that is counted and dropped.
void run_sweep(benchmark::State& state, Calculation calculation, std::int64_t cases_per_study) {
  const auto jobs = static_cast<int>(state.range(0));
  const bool optimize = calculation == Calculation::fits_optimized;
  const SweepRange heater_1{11, 200, 700, cases_per_study};
  StudyPlan plan{{heater_1.field}, optimize};
  if (calculation == Calculation::if97) plan.steam = SteamModel::if97;
  const std::unique_ptr<RowFormat> format = csv_row_format(plan);
  const StudyWork work{sample_plant_fields(), plan,
                       calculation == Calculation::if97 ? if97_case_calculation(false)
                                                        : fits_case_calculation(optimize),
                       format.get()};
  const double alone = seconds_per_case_alone(heater_1, calculation, optimize ? 50 : 20);

  std::int64_t failed = 0;
  double seconds = 0;
  for (auto _ : state) {
    SweepCases cases({heater_1});
    CountingSink sink;
    const auto start = std::chrono::steady_clock::now();
    failed = run_study(cases, work, jobs, sink).failed;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(sink.bytes);
  }
  const double cases = static_cast<double>(state.iterations() * cases_per_study);
  const double seconds_per_case = seconds / cases;
  state.counters["cases"] = static_cast<double>(cases_per_study);
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["cases_per_s"] = cases / seconds;
  state.counters["case_alone_us"] = alone * 1e6;
  // The study's time per case as a multiple of the case alone (on one thread: its overhead),
  // and how many times faster than one thread calculating the cases alone it is.
  state.counters["per_case_vs_alone"] = seconds_per_case / alone;
  state.counters["speedup"] = alone / seconds_per_case;
  state.counters["peak_MiB"] = peak_memory_mib();
}

void study_sweep(benchmark::State& state) {
  run_sweep(state, Calculation::fits, PLAIN_CASES);
}
void study_sweep_optimize(benchmark::State& state) {
  run_sweep(state, Calculation::fits_optimized, OPTIMIZER_CASES);
}
void study_sweep_if97(benchmark::State& state) {
  run_sweep(state, Calculation::if97, IF97_CASES);
}

// A case of the fits as a balance document (named streams, heaters, sections) and as the
// balance it is made from, on the sample plant: what a study would add to each case if its
// result were a document rather than the fits' balance.
void study_case_document(benchmark::State& state) {
  CalculationContext context;
  const PlantModel plant = calculate_balance(sample_plant_fields(), context);
  for (auto _ : state) {
    const document::BalanceDocument document = document::document_from_fits(plant);
    benchmark::DoNotOptimize(document.balance.totals.gross_heat_rate);
  }
}
void study_case_balance(benchmark::State& state) {
  CalculationContext context;
  FieldValues fields = sample_plant_fields();
  for (auto _ : state) {
    const PlantModel plant = calculate_balance(fields, context);
    benchmark::DoNotOptimize(plant.gross_heat_rate);
  }
}
BENCHMARK(study_case_document);
BENCHMARK(study_case_balance);

BENCHMARK(study_sweep)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(15)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(study_sweep_optimize)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(15)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(study_sweep_if97)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(15)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace heatbal::bench
