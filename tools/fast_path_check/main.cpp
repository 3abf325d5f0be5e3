// Checks that the fast evaluation of the property fits gives exactly what the extended
// evaluation gives: random plants (the plant sweep's generator, and as many more as asked from
// its wide ranges) each calculated and optimized
// with the extended evaluation and no reuse (the reference), with the fast evaluation and no
// reuse (the same sequence of stored floats, Newton intermediates included, and the same
// outputs), and with the program's default, the fast evaluation with reuse (the same outputs:
// every table of every balance, trial and pass, the report pages, the passes and errors). Then
// the single-argument fits over every float of their ranges. Prints the counts; exits with 1
// when anything differs.
//
//   heatbal_fast_path_check [--plants N] [--wide W] [--seed S] [--threads T] [--float-stride K]
//                           [--measure-errors]
//
// --float-stride 0 skips the single-argument fits; K > 1 takes every K-th float. The W
// wide-range plants come from the same seed, drawn after the N plants of the usual ranges.
// --measure-errors also evaluates the extended value of every estimate of the fast path (in the
// run without reuse) and prints each formula's largest error in units of its bound's u S, the
// figure the factors K = 16 and K2 = 32 must exceed; an error beyond the constant of the
// formula's own forward error analysis counts as a difference. It makes the fast run as slow as
// the extended one.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "float_sweep.hpp"
#include "heatbal/heat_balance.hpp"
#include "plant_run.hpp"
#include "steam/steam_properties.hpp"
#include "support/plant_generator.hpp"

namespace heatbal::fast_path_check {
namespace {

constexpr unsigned SWEEP_SEED = 20240611;  // the plant sweep test's

struct Options {
  std::uint64_t plants = 4000;
  std::uint64_t wide_plants = 0;
  unsigned seed = SWEEP_SEED;
  int threads = 6;
  std::uint32_t float_stride = 1;
  bool measure_errors = false;
};

bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--measure-errors") {
      options.measure_errors = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    char* end = nullptr;
    const unsigned long long number = std::strtoull(value, &end, 10);
    if (end == value || *end != '\0') return false;
    if (name == "--plants") {
      options.plants = number;
    } else if (name == "--wide") {
      options.wide_plants = number;
    } else if (name == "--seed") {
      options.seed = static_cast<unsigned>(number);
    } else if (name == "--threads") {
      options.threads = static_cast<int>(std::clamp<unsigned long long>(number, 1, 256));
    } else if (name == "--float-stride") {
      options.float_stride = static_cast<std::uint32_t>(number);
    } else {
      return false;
    }
  }
  return true;
}

// The configurations each plant is run in; the first is the reference.
struct Configuration {
  const char* name;
  PropertyEvaluation evaluation;
  ResultReuse reuse;
  bool same_stored_floats;  // the stored-float sequence must equal the reference's
};

constexpr Configuration CONFIGURATIONS[] = {
    {"extended", PropertyEvaluation::extended, ResultReuse::off, true},
    {"fast only", PropertyEvaluation::fast, ResultReuse::off, true},
    {"fast with reuse (default)", PropertyEvaluation::fast, ResultReuse::on, false},
};
constexpr int CONFIGURATION_COUNT = 3;

struct PlantTotals {
  std::uint64_t plants = 0;
  std::uint64_t balances = 0;  // of the reference
  std::uint64_t balance_failures = 0;
  std::uint64_t search_failures = 0;
  std::uint64_t stored_floats = 0;  // of the reference
  std::uint64_t stored_differences[CONFIGURATION_COUNT] = {};
  std::uint64_t output_differences[CONFIGURATION_COUNT] = {};
  OutcomeCounts outcomes[CONFIGURATION_COUNT] = {};
  WorstErrors worst_errors{};                   // of the fast evaluation without reuse
  std::vector<std::uint64_t> differing_plants;  // the first few
  double seconds[CONFIGURATION_COUNT] = {};     // thread time in each configuration

  void add(const PlantTotals& more) {
    plants += more.plants;
    balances += more.balances;
    balance_failures += more.balance_failures;
    search_failures += more.search_failures;
    stored_floats += more.stored_floats;
    for (int c = 0; c < CONFIGURATION_COUNT; ++c) {
      stored_differences[c] += more.stored_differences[c];
      output_differences[c] += more.output_differences[c];
      add_counts(outcomes[c], more.outcomes[c]);
      seconds[c] += more.seconds[c];
    }
    add_worst(worst_errors, more.worst_errors);
    for (const std::uint64_t plant : more.differing_plants) {
      if (differing_plants.size() < 10) differing_plants.push_back(plant);
    }
  }
};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The configuration whose estimates are measured with --measure-errors.
constexpr int MEASURED_CONFIGURATION = 1;

void check_plant(std::uint64_t index, const random_plants::FieldValues& fields, bool measure_errors,
                 PlantTotals& totals) {
  PlantDigest digests[CONFIGURATION_COUNT];
  for (int c = 0; c < CONFIGURATION_COUNT; ++c) {
    const auto start = std::chrono::steady_clock::now();
    CalculationContext context(CONFIGURATIONS[c].evaluation, CONFIGURATIONS[c].reuse);
    digests[c] = run_plant(fields, context, measure_errors && c == MEASURED_CONFIGURATION);
    totals.seconds[c] += seconds_since(start);
    add_counts(totals.outcomes[c], digests[c].outcomes);
  }
  add_worst(totals.worst_errors, digests[MEASURED_CONFIGURATION].worst_errors);
  const PlantDigest& reference = digests[0];
  ++totals.plants;
  totals.balances += reference.balances;
  totals.stored_floats += reference.stored_count;
  if (reference.balance_failed) ++totals.balance_failures;
  if (reference.search_failed) ++totals.search_failures;
  bool differs = false;
  for (int c = 1; c < CONFIGURATION_COUNT; ++c) {
    if (CONFIGURATIONS[c].same_stored_floats &&
        (digests[c].stored_hash != reference.stored_hash ||
         digests[c].stored_count != reference.stored_count)) {
      ++totals.stored_differences[c];
      differs = true;
    }
    if (digests[c].output_hash != reference.output_hash) {
      ++totals.output_differences[c];
      differs = true;
    }
  }
  if (differs && totals.differing_plants.size() < 10) totals.differing_plants.push_back(index);
}

using PlantFields = std::array<float, PLANT_FIELD_COUNT + 1>;

// The generator is one sequence: the plants of the usual ranges, then the wide-range ones.
struct DrawnPlants {
  std::vector<PlantFields> usual;
  std::vector<PlantFields> wide;
};

DrawnPlants draw_plants(const Options& options) {
  random_plants::PlantGenerator generator(options.seed);
  const auto kept = [](const random_plants::FieldValues& fields) {
    PlantFields plant;
    std::copy_n(fields.begin(), plant.size(), plant.begin());
    return plant;
  };
  DrawnPlants drawn;
  drawn.usual.reserve(options.plants);
  for (std::uint64_t i = 0; i < options.plants; ++i) drawn.usual.push_back(kept(generator.next()));
  drawn.wide.reserve(options.wide_plants);
  for (std::uint64_t i = 0; i < options.wide_plants; ++i) {
    drawn.wide.push_back(kept(generator.next_wide()));
  }
  return drawn;
}

// The plants shared out among the threads.
PlantTotals check_plants(const std::vector<PlantFields>& plants, const Options& options) {
  PlantTotals totals;
  std::mutex totals_mutex;
  std::atomic<std::uint64_t> next{0};
  const auto work = [&] {
    PlantTotals part;
    random_plants::FieldValues fields{};
    for (;;) {
      const std::uint64_t index = next.fetch_add(1);
      if (index >= plants.size()) break;
      std::copy(plants[index].begin(), plants[index].end(), fields.begin());
      check_plant(index, fields, options.measure_errors, part);
    }
    const std::lock_guard lock(totals_mutex);
    totals.add(part);
  };
  std::vector<std::thread> workers;
  for (int t = 0; t < options.threads; ++t) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  std::sort(totals.differing_plants.begin(), totals.differing_plants.end());
  return totals;
}

constexpr const char* FORMULA_NAMES[recording::FAST_FORMULA_COUNT] = {
    "sat_temp",        "sat_vapor_enthalpy", "sat_liquid_enthalpy",
    "liquid_enthalpy", "steam_enthalpy",     "enthalpy_residual",
    "superheat_drop",  "start_temperature",  "saturation_margin",
};

// Each formula's constant c from the forward error analysis beside it (steam/property_fits.hpp):
// its double estimate is within c 2^-53 S of the exact value, its second stage (if it has one)
// within c 2^-64 S. The extended value the errors are measured against is itself within 1 % of
// the double estimate's bound of the exact value, and within the second stage's bound (the
// same precision, see fast_math.hpp): measured against it, a second stage may be off by 2c.
constexpr double ANALYSED_CONSTANTS[recording::FAST_FORMULA_COUNT][2] = {
    {4, 0}, {5, 0}, {5, 0}, {1.4, 0}, {4, 0}, {5, 0}, {6, 6}, {2.7, 3.7}, {2.7, 3.7},
};
constexpr double EXTENDED_SHARE[2] = {1.01, 2};

// The formulas whose measured errors exceed their analysis, each named; their number.
std::uint64_t errors_beyond_analysis(const WorstErrors& worst) {
  std::uint64_t beyond = 0;
  for (int f = 0; f < recording::FAST_FORMULA_COUNT; ++f) {
    for (int b = 0; b < 2; ++b) {
      const double bound = ANALYSED_CONSTANTS[f][b] * EXTENDED_SHARE[b];
      if (worst[f][b] <= bound) continue;
      ++beyond;
      std::printf("  %s: an error of %.3f units, beyond the %g its analysis allows (%s)\n",
                  FORMULA_NAMES[f], worst[f][b], bound,
                  b == 0 ? "double estimate" : "second stage");
    }
  }
  return beyond;
}

// The counts of each formula's outcomes; with `worst` (measured errors), each formula's largest
// error of its double estimate in units of 2^-53 S and of its second stage in units of 2^-64 S.
void print_outcomes(const OutcomeCounts& counts, const WorstErrors* worst = nullptr) {
  using recording::FastOutcome;
  const auto n = [&](int f, FastOutcome o) { return counts[f][static_cast<int>(o)]; };
  std::printf("    %-20s %14s %12s %12s %12s %10s", "formula", "evaluations", "second stage",
              "near bound", "off domain", "fallback");
  if (worst != nullptr) std::printf(" %12s %12s", "worst (K 16)", "2nd (K2 32)");
  std::printf("\n");
  std::uint64_t all = 0;
  std::uint64_t all_fallbacks = 0;
  for (int f = 0; f < recording::FAST_FORMULA_COUNT; ++f) {
    std::uint64_t evaluations = 0;
    for (const std::uint64_t count : counts[f]) evaluations += count;
    const std::uint64_t fallbacks =
        n(f, FastOutcome::near_rounding_boundary) + n(f, FastOutcome::outside_domain);
    all += evaluations;
    all_fallbacks += fallbacks;
    if (evaluations == 0) continue;
    std::printf("    %-20s %14llu %12llu %12llu %12llu %9.4f%%", FORMULA_NAMES[f],
                static_cast<unsigned long long>(evaluations),
                static_cast<unsigned long long>(n(f, FastOutcome::kept_in_second_stage)),
                static_cast<unsigned long long>(n(f, FastOutcome::near_rounding_boundary)),
                static_cast<unsigned long long>(n(f, FastOutcome::outside_domain)),
                100.0 * static_cast<double>(fallbacks) / static_cast<double>(evaluations));
    if (worst != nullptr) std::printf(" %12.3f %12.3f", (*worst)[f][0], (*worst)[f][1]);
    std::printf("\n");
  }
  if (all > 0) {
    std::printf("    %-20s %14llu %38llu %9.4f%%\n", "all", static_cast<unsigned long long>(all),
                static_cast<unsigned long long>(all_fallbacks),
                100.0 * static_cast<double>(all_fallbacks) / static_cast<double>(all));
  }
}

std::uint64_t report_plants(const char* title, const PlantTotals& totals, bool measured_errors) {
  const auto count = [](std::uint64_t n) { return static_cast<unsigned long long>(n); };
  std::printf("%s, each calculated and optimized: %llu\n", title, count(totals.plants));
  std::printf("  balances of the reference run: %llu; stored floats: %llu\n",
              count(totals.balances), count(totals.stored_floats));
  std::printf("  ended with a run-time error: %llu in the balance, %llu in the search\n",
              count(totals.balance_failures), count(totals.search_failures));
  std::uint64_t differences = 0;
  for (int c = 1; c < CONFIGURATION_COUNT; ++c) {
    std::printf("  %-26s against extended: stored floats %s, outputs differ in %llu plants\n",
                CONFIGURATIONS[c].name,
                CONFIGURATIONS[c].same_stored_floats
                    ? (std::to_string(totals.stored_differences[c]) + " plants differ").c_str()
                    : "not compared",
                count(totals.output_differences[c]));
    differences += totals.stored_differences[c] + totals.output_differences[c];
  }
  for (int c = 0; c < CONFIGURATION_COUNT; ++c) {
    std::printf("  %-26s %.1f s of thread time, %.2f us a balance\n", CONFIGURATIONS[c].name,
                totals.seconds[c],
                totals.balances == 0
                    ? 0.0
                    : 1e6 * totals.seconds[c] / static_cast<double>(totals.balances));
  }
  for (int c = 1; c < CONFIGURATION_COUNT; ++c) {
    std::printf("  fast path, %s:\n", CONFIGURATIONS[c].name);
    print_outcomes(totals.outcomes[c],
                   c == MEASURED_CONFIGURATION && measured_errors ? &totals.worst_errors : nullptr);
  }
  for (const std::uint64_t plant : totals.differing_plants) {
    std::printf("  differs: plant #%llu\n", count(plant));
  }
  if (measured_errors) differences += errors_beyond_analysis(totals.worst_errors);
  return differences;
}

std::uint64_t report_sweep(const char* title, const FloatSweep& sweep, bool measured_errors) {
  std::printf("%s: %llu evaluations, %llu differ\n", title,
              static_cast<unsigned long long>(sweep.evaluations),
              static_cast<unsigned long long>(sweep.differences));
  if (sweep.differences > 0) std::printf("  first: %s\n", sweep.first_difference.c_str());
  print_outcomes(sweep.outcomes, measured_errors ? &sweep.worst_errors : nullptr);
  if (measured_errors) return sweep.differences + errors_beyond_analysis(sweep.worst_errors);
  return sweep.differences;
}

int run(const Options& options) {
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t differences = 0;
  if (options.plants > 0 || options.wide_plants > 0) {
    const DrawnPlants plants = draw_plants(options);
    if (!plants.usual.empty()) {
      differences += report_plants("Random plants", check_plants(plants.usual, options),
                                   options.measure_errors);
    }
    if (!plants.wide.empty()) {
      differences += report_plants("Random plants of the wide ranges",
                                   check_plants(plants.wide, options), options.measure_errors);
    }
  }
  if (options.float_stride > 0) {
    const FloatSweep saturation =
        sweep_floats(1.0f, 3000.0f, options.float_stride,
                     {
                         static_cast<SingleArgumentFit>(sat_temp),
                         static_cast<SingleArgumentFit>(sat_vapor_enthalpy),
                         static_cast<SingleArgumentFit>(sat_liquid_enthalpy),
                     },
                     options.threads, options.measure_errors);
    differences += report_sweep("Saturation fits at every float from 1 to 3000 psia", saturation,
                                options.measure_errors);
    const FloatSweep liquid = sweep_floats(32.0f, 705.0f, options.float_stride,
                                           {static_cast<SingleArgumentFit>(liquid_enthalpy)},
                                           options.threads, options.measure_errors);
    differences += report_sweep("Liquid enthalpy at every float from 32 to 705 F", liquid,
                                options.measure_errors);
    if (options.float_stride > 1) {
      std::printf("(every %u-th float)\n", static_cast<unsigned>(options.float_stride));
    }
  }
  std::printf("%llu differences, %.1f s\n", static_cast<unsigned long long>(differences),
              seconds_since(start));
  return differences == 0 ? 0 : 1;
}

}  // namespace
}  // namespace heatbal::fast_path_check

int main(int argc, char** argv) {
  heatbal::fast_path_check::Options options;
  if (!heatbal::fast_path_check::parse_options(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: heatbal_fast_path_check [--plants N] [--wide W] [--seed S] "
                 "[--threads T] [--float-stride K] [--measure-errors]\n");
    return 2;
  }
  return heatbal::fast_path_check::run(options);
}
