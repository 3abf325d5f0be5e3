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
  // How many cases there are, when that is known before they are read.
  virtual std::optional<std::int64_t> case_count() const { return std::nullopt; }
};

}  // namespace heatbal
