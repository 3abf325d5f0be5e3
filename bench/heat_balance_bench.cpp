// Speed of one heat balance, against the floor set by the logarithms, powers and exponentials
// that the extended evaluation cannot avoid: the same calls with the same arguments and nothing
// else, in extended precision as that evaluation makes them, and in double.
//
//   heat_balance/*             the default build's balance: fast evaluation, results reused
//   heat_balance_extended/*    the extended evaluation alone, nothing reused
//   heat_balance_fast_only/*   the fast evaluation, nothing reused
//   heat_balance_reuse_only/*  the extended evaluation, results reused
//   math_floor/*               the extended evaluation's logl, powl and expl calls
//   math_floor_double/*        the same calls in double (log, pow, exp)
//
// Every run starts from a fresh calculation context, so reuse counts only within the balance.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "bench/math_call_log.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal::bench {

namespace {

using FieldValues = std::array<float, MAX_FIELDS + 1>;

// The sample reheat plant with four feedwater heaters (fields 1..20).
FieldValues sample_plant_fields(float reheat) {
  const std::array<float, 21> sample = {0,      1000,  1450,  480000, .01f,   60,     .88f,
                                        .86f,   .985f, 1.5f,  0,      380,    .001f,  170,
                                        .0015f, 55,    .001f, 12,     .0005f, reheat, 0};
  FieldValues field{};
  for (int k = 1; k <= 20; ++k) field[k] = sample[k];
  return field;
}

// A plant as the optimizer reruns it: loaded once and calculated once, so that every run
// starts the exit iterations from the previous result.
PlantModel calculated_plant(float reheat) {
  CalculationContext context;
  return calculate_balance(sample_plant_fields(reheat), context);
}

void balance_with(benchmark::State& state, float reheat, const CalculationContext& settings) {
  PlantModel plant = calculated_plant(reheat);
  for (auto _ : state) {
    CalculationContext context(settings);  // the settings, no kept results
    run_heat_balance(plant, context);
    benchmark::DoNotOptimize(plant.gross_heat_rate);
  }
}

void heat_balance(benchmark::State& state, float reheat) {
  balance_with(state, reheat, CalculationContext());
}
void heat_balance_extended(benchmark::State& state, float reheat) {
  balance_with(state, reheat, CalculationContext(PropertyEvaluation::extended, ResultReuse::off));
}
void heat_balance_fast_only(benchmark::State& state, float reheat) {
  balance_with(state, reheat, CalculationContext(PropertyEvaluation::fast, ResultReuse::off));
}
void heat_balance_reuse_only(benchmark::State& state, float reheat) {
  balance_with(state, reheat, CalculationContext(PropertyEvaluation::extended, ResultReuse::on));
}

// The library calls of one balance in the extended evaluation.
MathCallLog extended_calls(float reheat) {
  PlantModel plant = calculated_plant(reheat);
  MathCallLog calls;
  const MathCallRecording recording(calls);
  CalculationContext context(PropertyEvaluation::extended, ResultReuse::off);
  run_heat_balance(plant, context);
  return calls;
}

void count_calls(benchmark::State& state, const MathCallLog& calls) {
  state.counters["logl"] = static_cast<double>(calls.log_arguments.size());
  state.counters["powl"] = static_cast<double>(calls.pow_arguments.size());
  state.counters["expl"] = static_cast<double>(calls.exp_arguments.size());
}

void math_floor(benchmark::State& state, float reheat) {
  const MathCallLog calls = extended_calls(reheat);
  for (auto _ : state) {
    long double sum = 0;
    for (const long double x : calls.log_arguments) sum += real_log(x);
    for (const PowArguments& p : calls.pow_arguments) sum += real_pow(p.base, p.exponent);
    for (const long double x : calls.exp_arguments) sum += real_exp(x);
    benchmark::DoNotOptimize(sum);
  }
  count_calls(state, calls);
}

void math_floor_double(benchmark::State& state, float reheat) {
  const MathCallLog calls = extended_calls(reheat);
  std::vector<double> logs(calls.log_arguments.begin(), calls.log_arguments.end());
  std::vector<double> exps(calls.exp_arguments.begin(), calls.exp_arguments.end());
  std::vector<std::array<double, 2>> pows;
  for (const PowArguments& p : calls.pow_arguments) {
    pows.push_back({static_cast<double>(p.base), static_cast<double>(p.exponent)});
  }
  for (auto _ : state) {
    double sum = 0;
    for (const double x : logs) sum += std::log(x);
    for (const auto& p : pows) sum += std::pow(p[0], p[1]);
    for (const double x : exps) sum += std::exp(x);
    benchmark::DoNotOptimize(sum);
  }
  count_calls(state, calls);
}

BENCHMARK_CAPTURE(heat_balance, reheat, 1.0f);
BENCHMARK_CAPTURE(heat_balance_extended, reheat, 1.0f);
BENCHMARK_CAPTURE(heat_balance_fast_only, reheat, 1.0f);
BENCHMARK_CAPTURE(heat_balance_reuse_only, reheat, 1.0f);
BENCHMARK_CAPTURE(math_floor, reheat, 1.0f);
BENCHMARK_CAPTURE(math_floor_double, reheat, 1.0f);
BENCHMARK_CAPTURE(heat_balance, no_reheat, 0.0f);
BENCHMARK_CAPTURE(heat_balance_extended, no_reheat, 0.0f);
BENCHMARK_CAPTURE(heat_balance_fast_only, no_reheat, 0.0f);
BENCHMARK_CAPTURE(heat_balance_reuse_only, no_reheat, 0.0f);
BENCHMARK_CAPTURE(math_floor, no_reheat, 0.0f);
BENCHMARK_CAPTURE(math_floor_double, no_reheat, 0.0f);

}  // namespace

}  // namespace heatbal::bench
