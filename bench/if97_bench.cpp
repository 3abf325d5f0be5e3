// Speed of one heat balance computed with IF97 properties, to set beside heat_balance.

#include <benchmark/benchmark.h>

#include <array>

#include "if97_cycle/if97_balance.hpp"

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

}  // namespace

}  // namespace heatbal::bench
