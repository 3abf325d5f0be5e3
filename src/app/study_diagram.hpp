#pragma once
// --diagram OUT --diagram-case N|best with a study: the case whose heat balance diagram is drawn
// after the last row, kept as the rows go by (one case, whatever the study's length).

#include <cstdint>
#include <optional>
#include <string>

#include "study/row_sinks.hpp"

namespace heatbal::app {

class DiagramCaseKeeper : public RowSink {
 public:
  // `which`: the case's number from 1, or 0 for the calculated case with the lowest gross heat
  // rate (the first of equal ones).
  explicit DiagramCaseKeeper(std::int64_t which) : which_(which) {}

  void take(StudyRow&& row) override;

  // The case to draw: calculated, with its balance; nothing when there is none.
  const StudyRow* kept() const { return kept_ ? &*kept_ : nullptr; }

  // Why there is nothing to draw.
  std::string nothing_to_draw() const;

 private:
  std::int64_t which_;
  std::optional<StudyRow> kept_;
  std::string chosen_error_;  // the error of case N when it failed
};

}  // namespace heatbal::app
