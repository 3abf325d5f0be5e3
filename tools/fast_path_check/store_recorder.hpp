#pragma once
// What one thread's calculation stores and how its fast path chooses, as the numerics'
// recording hooks (steam/store_recording.hpp) report them to this tool.

#include <algorithm>
#include <array>
#include <cstdint>

#include "steam/store_recording.hpp"

namespace heatbal::fast_path_check {

// A running hash of a sequence of 64-bit words; equal sequences give equal hashes.
class SequenceHash {
 public:
  void add(std::uint64_t word) {
    std::uint64_t z = state_ + word + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    state_ = z ^ (z >> 31);
  }
  std::uint64_t value() const { return state_; }

 private:
  std::uint64_t state_ = 0;
};

using recording::FAST_OUTCOME_COUNT;
using OutcomeCounts =
    std::array<std::array<std::uint64_t, FAST_OUTCOME_COUNT>, recording::FAST_FORMULA_COUNT>;

inline void add_counts(OutcomeCounts& total, const OutcomeCounts& more) {
  for (int f = 0; f < recording::FAST_FORMULA_COUNT; ++f) {
    for (int o = 0; o < FAST_OUTCOME_COUNT; ++o) total[f][o] += more[f][o];
  }
}

// The largest error of each formula's estimates against the extended values, in units of the
// unit roundoff times the estimate's magnitude: [formula][bound] (recording::ErrorBound).
using WorstErrors = std::array<std::array<double, 2>, recording::FAST_FORMULA_COUNT>;

inline void add_worst(WorstErrors& total, const WorstErrors& more) {
  for (int f = 0; f < recording::FAST_FORMULA_COUNT; ++f) {
    for (int b = 0; b < 2; ++b) total[f][b] = std::max(total[f][b], more[f][b]);
  }
}

struct StoreRecord {
  SequenceHash stored;  // every stored float's bits, in the order stored
  std::uint64_t stored_count = 0;
  OutcomeCounts outcomes{};
  bool measure_errors = false;  // set before recording: evaluate the extended value every time
  WorstErrors worst_errors{};
};

// Records into `record` every float the calling thread's calculations store and every choice
// of their fast path while it lives.
class Recording {
 public:
  explicit Recording(StoreRecord& record);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

 private:
  StoreRecord* previous_;
};

}  // namespace heatbal::fast_path_check
