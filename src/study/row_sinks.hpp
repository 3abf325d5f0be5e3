#pragma once
// Where a study's rows go: a stream that receives their text, a list that keeps them as data
// (for a chart drawn after the study), or several of these at once.

#include <ostream>
#include <stdexcept>
#include <vector>

#include "study/study_runner.hpp"

namespace heatbal {

// The rows could not be written (a full disk, a closed pipe): the study ends at once.
class RowOutputError : public std::runtime_error {
 public:
  RowOutputError() : std::runtime_error("cannot write the output") {}
};

// Writes each row's text to the stream as it comes. Throws RowOutputError once the stream has
// failed.
class StreamRowSink : public RowSink {
 public:
  explicit StreamRowSink(std::ostream& out) : out_(out) {}
  void take(StudyRow&& row) override;
  void flush() override;

 private:
  std::ostream& out_;
};

// Keeps every row, in order: the cases with their field values and results.
class RowCollector : public RowSink {
 public:
  void take(StudyRow&& row) override { rows_.push_back(std::move(row)); }
  const std::vector<StudyRow>& rows() const { return rows_; }

 private:
  std::vector<StudyRow> rows_;
};

// Hands every row to each sink in turn.
class RowFanOut : public RowSink {
 public:
  explicit RowFanOut(std::vector<RowSink*> sinks) : sinks_(std::move(sinks)) {}
  void take(StudyRow&& row) override;
  void flush() override;

 private:
  std::vector<RowSink*> sinks_;
};

}  // namespace heatbal
