/*
 * Runs each fit twice per argument, fast and extended, and counts where the results are not
 * bit-identical. The range is cut into contiguous shares, one per worker thread. Each worker
 * gathers its own counts and record without locking, then merges them into the shared total under
 * a mutex.
 */
#include "float_sweep.hpp"

#include <bit>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "heatbal/run_time_error.hpp"

namespace heatbal::fast_path_check {

namespace {

// A fit's outcome for one argument: the float's bits, or the error's report line.
std::string outcome(SingleArgumentFit fit, float x, PropertyEvaluation evaluation,
                    std::uint32_t& bits) {
  try {
    // If the fit throws, bits keeps the caller's value.
    bits = std::bit_cast<std::uint32_t>(fit(x, evaluation));
    return {};
  } catch (const RunTimeError& error) {
    return error.report_line();
  }
}

std::string describe(float x, std::uint32_t fast_bits, const std::string& fast_error,
                     std::uint32_t extended_bits, const std::string& extended_error) {
  // %.9g identifies a float uniquely and %a shows its exact bits; longer text is cut at 159
  // characters.
  char text[160];
  std::snprintf(text, sizeof text, "argument %.9g: fast %s%a, extended %s%a",
                static_cast<double>(x), fast_error.c_str(),
                static_cast<double>(std::bit_cast<float>(fast_bits)), extended_error.c_str(),
                static_cast<double>(std::bit_cast<float>(extended_bits)));
  return text;
}

}  // namespace

FloatSweep sweep_floats(float low, float high, std::uint32_t stride,
                        std::initializer_list<SingleArgumentFit> fits, int threads,
                        bool measure_errors) {
  // Positive floats are ordered as their bit patterns.
  const std::uint32_t first = std::bit_cast<std::uint32_t>(low);
  const std::uint32_t last = std::bit_cast<std::uint32_t>(high);
  // Both ends count: from 1.0f to 2.0f at stride 1 gives 8388608 + 1 arguments. The stride must
  // not be 0.
  const std::uint64_t count = (std::uint64_t{last} - first) / stride + 1;
  const std::vector<SingleArgumentFit> fit_list(fits);

  FloatSweep total;
  std::mutex total_mutex;
  const auto work = [&](std::uint64_t begin, std::uint64_t end) {
    FloatSweep part;
    StoreRecord record;
    record.measure_errors = measure_errors;
    {
      const Recording recording(record);
      for (std::uint64_t i = begin; i < end; ++i) {
        const float x = std::bit_cast<float>(static_cast<std::uint32_t>(first + i * stride));
        for (const SingleArgumentFit fit : fit_list) {
          // Reset for each fit, so two evaluations that both throw compare equal in bits and their
          // report lines decide.
          std::uint32_t fast_bits = 0;
          std::uint32_t extended_bits = 0;
          const std::string fast_error = outcome(fit, x, PropertyEvaluation::fast, fast_bits);
          const std::string extended_error =
              outcome(fit, x, PropertyEvaluation::extended, extended_bits);
          ++part.evaluations;
          if (fast_bits == extended_bits && fast_error == extended_error) continue;
          if (part.differences++ == 0) {
            part.first_difference =
                describe(x, fast_bits, fast_error, extended_bits, extended_error);
          }
        }
      }
    }
    const std::lock_guard lock(total_mutex);
    total.evaluations += part.evaluations;
    // Must precede the addition below. The example kept comes from the first worker to merge a
    // difference, not necessarily the lowest argument.
    if (total.differences == 0) total.first_difference = part.first_difference;
    total.differences += part.differences;
    add_counts(total.outcomes, record.outcomes);
    add_worst(total.worst_errors, record.worst_errors);
  };

  std::vector<std::thread> workers;
  // Rounded up, so 10 arguments on 4 threads give shares of 3, 3, 3 and 1; fewer workers than
  // threads may start.
  const std::uint64_t share = (count + threads - 1) / threads;
  for (std::uint64_t begin = 0; begin < count; begin += share) {
    workers.emplace_back(work, begin, std::min(count, begin + share));
  }
  // The workers hold references to this function's locals, so all must finish before it returns.
  for (std::thread& worker : workers) worker.join();
  return total;
}

}  // namespace heatbal::fast_path_check
