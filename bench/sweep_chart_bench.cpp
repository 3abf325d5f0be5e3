// Drawing a large sweep's chart: the chart of 100,000 and of 1,000,000 cases (the heater 1
// pressure on 10 curves of the heater 2 pressure) laid out and written as SVG, the size of the
// SVG, and the process's peak memory with the input built and after drawing.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>

#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/chart/sweep_chart.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal::bench {

namespace {

constexpr std::size_t CURVES = 10;

// A smooth heat rate with a minimum inside the range and an output falling with the pressure,
// as a sweep of the sample plant gives them.
chart::SweepChartInput large_sweep(std::size_t cases) {
  chart::SweepChartInput input;
  const std::size_t steps = cases / CURVES;
  input.x.field = 11;
  for (std::size_t i = 0; i < steps; ++i) {
    input.x.values.push_back(200 + 500.0 * static_cast<double>(i) / static_cast<double>(steps - 1));
  }
  input.curves = chart::SweptField{13, {}};
  for (std::size_t k = 0; k < CURVES; ++k) input.curves->values.push_back(100 + 15.0 * k);
  input.cases.reserve(steps * CURVES);
  for (std::size_t i = 0; i < steps; ++i) {
    const double x = input.x.values[i];
    for (std::size_t k = 0; k < CURVES; ++k) {
      const double rate = 9300 + 2e-4 * (x - 480) * (x - 480) + 3.0 * static_cast<double>(k) +
                          0.5 * std::sin(x * 0.37 + static_cast<double>(k));
      input.cases.push_back({rate, 80000 - 15 * x - 200.0 * static_cast<double>(k), {}});
    }
  }
  input.plant_name = "hb.scr";
  input.steam_model = "fits";
  return input;
}

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void sweep_chart(benchmark::State& state) {
  const chart::SweepChartInput input = large_sweep(static_cast<std::size_t>(state.range(0)));
  const double input_mb = peak_rss_mb();
  const render::PangoTextMeasurer measurer;
  std::size_t svg_bytes = 0;
  for (auto _ : state) {
    const drawing::Scene scene = chart::layout_chart(chart::sweep_chart(input), measurer);
    const std::string svg = render::render_svg(scene);
    svg_bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["svg_bytes"] = static_cast<double>(svg_bytes);
  // The process's peak with the input built, and after drawing: what the chart adds.
  state.counters["input_peak_rss_mb"] = input_mb;
  state.counters["peak_rss_mb"] = peak_rss_mb();
}

}  // namespace

BENCHMARK(sweep_chart)
    ->ArgName("cases")
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace heatbal::bench
