#pragma once
// Sweeps: a field taking evenly spaced values, and the grid of two such fields.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "study/case_source.hpp"

namespace heatbal {

// Field `field` takes `count` values from `from` to `to`, both included.
struct SweepRange {
  int field = 0;
  double from = 0;
  double to = 0;
  std::int64_t count = 0;

  // Value i (0 to count - 1): from + i * (to - from) / (count - 1) in double, the last exactly
  // `to`, rounded once to single precision.
  float value(std::int64_t i) const;
};

// "N=FROM:TO:COUNT": N a field number 1 to MAX_FIELDS, FROM and TO numbers as the read-back
// reads them (within the single-precision range), COUNT a whole number of at least 2. Gives the
// range, or what is wrong with the text.
std::variant<SweepRange, std::string> parse_sweep_range(std::string_view text);

// What is wrong with the sweeps as a study, if anything: a field swept twice, or more cases
// than a study can count.
std::optional<std::string> sweep_problem(const std::vector<SweepRange>& ranges);

// The fields the sweeps set, in their order.
std::vector<int> sweep_fields(const std::vector<SweepRange>& ranges);

// The cases of one sweep, or of the grid of two (the first field varying slowest), named by
// their number from 1.
class SweepCases : public CaseSource {
 public:
  explicit SweepCases(std::vector<SweepRange> ranges);

  std::optional<StudyCase> next() override;
  bool next_into(StudyCase& into) override;
  std::optional<std::int64_t> case_count() const override { return case_count_; }

  // Case `index` (from 0) of the study.
  StudyCase case_at(std::int64_t index) const;
  // The same into `into`, reusing its storage.
  void case_into(std::int64_t index, StudyCase& into) const;

 private:
  std::vector<SweepRange> ranges_;
  std::int64_t case_count_ = 1;
  std::int64_t next_index_ = 0;
};

}  // namespace heatbal
