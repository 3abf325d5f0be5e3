// Checks that the reuse of IF97 property results changes no bit: random plants, each calculated
// and optimized with IF97 properties twice, once in a context that keeps every property result
// (one context per thread for all its plants, as a study's worker has, so that its tables fill,
// start afresh and serve plant after plant) and once with every property call computed. Every
// double of the first balance, of every trial's balance and heat rate, of every pass and of the
// final balance, every count and every error message must be the same. Prints the counts; exits
// with 1 when anything differs.
//
//   heatbal_if97_reuse_check [--plants N] [--wide W] [--seed S] [--threads T]
//
// The W wide-range plants (many of them failing somewhere) come from the same seed, drawn after
// the N plants of the usual ranges.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "plant_outcome.hpp"
#include "support/plant_generator.hpp"

namespace heatbal::if97_reuse_check {
namespace {

struct Options {
  std::uint64_t plants = 2000;
  std::uint64_t wide_plants = 0;
  unsigned seed = 20240611;
  int threads = 4;
};

bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return false;
    char* end = nullptr;
    const char* text = argv[++i];
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*text == '\0' || *end != '\0') return false;
    if (name == "--plants") {
      options.plants = value;
    } else if (name == "--wide") {
      options.wide_plants = value;
    } else if (name == "--seed") {
      options.seed = static_cast<unsigned>(value);
    } else if (name == "--threads") {
      if (value == 0 || value > 256) return false;
      options.threads = static_cast<int>(value);
    } else {
      return false;
    }
  }
  return true;
}

struct Tally {
  std::atomic<std::uint64_t> balances{0};
  std::atomic<std::uint64_t> failed{0};  // plants whose first balance or search failed, alike
  std::atomic<std::uint64_t> differing{0};
  std::atomic<std::uint64_t> first_differing{UINT64_MAX};
};

}  // namespace
}  // namespace heatbal::if97_reuse_check

int main(int argc, char** argv) {
  using namespace heatbal::if97_reuse_check;
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: heatbal_if97_reuse_check [--plants N] [--wide W] [--seed S] "
                 "[--threads T]\n");
    return 2;
  }
  std::vector<FieldValues> plants;
  plants.reserve(options.plants + options.wide_plants);
  heatbal::random_plants::PlantGenerator generator(options.seed);
  for (std::uint64_t i = 0; i < options.plants; ++i) plants.push_back(generator.next());
  for (std::uint64_t i = 0; i < options.wide_plants; ++i) plants.push_back(generator.next_wide());

  const auto start = std::chrono::steady_clock::now();
  Tally tally;
  std::vector<std::thread> workers;
  for (int t = 0; t < options.threads; ++t) {
    workers.emplace_back([&, t] {
      heatbal::CalculationContext reusing;  // results kept across all the thread's plants
      for (std::size_t i = t; i < plants.size(); i += options.threads) {
        heatbal::CalculationContext direct(heatbal::default_property_evaluation(),
                                           heatbal::ResultReuse::off);
        const PlantOutcome reference = plant_outcome(plants[i], direct);
        const PlantOutcome reused = plant_outcome(plants[i], reusing);
        tally.balances += reference.balances;
        if (reference.failed) ++tally.failed;
        if (!(reference == reused)) {
          ++tally.differing;
          std::uint64_t first = tally.first_differing.load();
          while (i < first && !tally.first_differing.compare_exchange_weak(first, i)) {
          }
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf(
      "IF97 reuse: %llu plants (%llu of the usual ranges, %llu wide), %llu balances compared, "
      "%llu plants failing alike, %llu differing; %.1f s on %d threads\n",
      static_cast<unsigned long long>(plants.size()),
      static_cast<unsigned long long>(options.plants),
      static_cast<unsigned long long>(options.wide_plants),
      static_cast<unsigned long long>(tally.balances.load()),
      static_cast<unsigned long long>(tally.failed.load()),
      static_cast<unsigned long long>(tally.differing.load()), seconds, options.threads);
  if (tally.differing.load() != 0) {
    std::printf("first differing plant: index %llu\n",
                static_cast<unsigned long long>(tally.first_differing.load()));
    return 1;
  }
  return 0;
}
