#pragma once
// Where a study's cases come from, one at a time, so that a study of any length holds only the
// cases it is working on.

#include <cstdint>
#include <optional>

#include "study/study_case.hpp"

namespace heatbal {

class CaseSource {
 public:
  virtual ~CaseSource() = default;
  // The next case in input order, or nothing after the last.
  virtual std::optional<StudyCase> next() = 0;
  // The same into `into` (whose storage may be reused); false after the last.
  virtual bool next_into(StudyCase& into) {
    std::optional<StudyCase> next_case = next();
    if (!next_case) return false;
    into = std::move(*next_case);
    return true;
  }
  // How many cases there are, when that is known before they are read.
  virtual std::optional<std::int64_t> case_count() const { return std::nullopt; }
  // The next case can be had without waiting for input (a study hands the cases read so far
  // to its threads before it waits).
  virtual bool ready() const { return true; }
};

}  // namespace heatbal
