// Speed of one heat balance, against the floor set by the logarithms, powers and exponentials
// that it cannot avoid: the same calls with the same arguments, and nothing else.

#include <benchmark/benchmark.h>

#include <array>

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

// Each run starts from a fresh calculation context.
void heat_balance(benchmark::State& state, float reheat) {
  PlantModel plant = calculated_plant(reheat);
  for (auto _ : state) {
    CalculationContext context;
    run_heat_balance(plant, context);
    benchmark::DoNotOptimize(plant.gross_heat_rate);
  }
}

void math_floor(benchmark::State& state, float reheat) {
  PlantModel plant = calculated_plant(reheat);
  MathCallLog calls;
  {
    const MathCallRecording recording(calls);
    CalculationContext context;
    run_heat_balance(plant, context);
  }
  for (auto _ : state) {
    long double sum = 0;
    for (const long double x : calls.log_arguments) sum += real_log(x);
    for (const PowArguments& p : calls.pow_arguments) sum += real_pow(p.base, p.exponent);
    for (const long double x : calls.exp_arguments) sum += real_exp(x);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["logl"] = static_cast<double>(calls.log_arguments.size());
  state.counters["powl"] = static_cast<double>(calls.pow_arguments.size());
  state.counters["expl"] = static_cast<double>(calls.exp_arguments.size());
}

BENCHMARK_CAPTURE(heat_balance, reheat, 1.0f);
BENCHMARK_CAPTURE(math_floor, reheat, 1.0f);
BENCHMARK_CAPTURE(heat_balance, no_reheat, 0.0f);
BENCHMARK_CAPTURE(math_floor, no_reheat, 0.0f);

}  // namespace

}  // namespace heatbal::bench
