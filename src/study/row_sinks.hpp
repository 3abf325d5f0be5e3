#pragma once
// Where a study's rows go: a stream or a file descriptor that receives their text in large
// blocks, a list that keeps them as data (for a chart drawn after the study), or several of
// these at once.

#include <chrono>
#include <functional>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "study/study_runner.hpp"

namespace heatbal {

// The rows could not be written (a full disk, a stream that failed): the study ends at once.
// The message names the reason where the system gave one ("cannot write the output: No space
// left on device").
class RowOutputError : public std::runtime_error {
 public:
  RowOutputError() : std::runtime_error("cannot write the output") {}
  explicit RowOutputError(const std::string& reason)
      : std::runtime_error("cannot write the output: " + reason) {}
};

// The reader of the output closed its end of the pipe: the study ends quietly, as a report does.
class OutputClosed : public std::runtime_error {
 public:
  OutputClosed() : std::runtime_error("the reader closed the output") {}
};

// Collects the rows' text and writes it in blocks of about BLOCK_BYTES, each with one write,
// and whatever it holds at each flush (before the study waits for a case) or once its oldest
// row has waited BLOCK_WAIT (looked at every CLOCK_EVERY rows: slow cases still show as they
// come). Every block ends on a row's end.
class BlockRowSink : public RowSink {
 public:
  static constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 16;
  static constexpr std::chrono::milliseconds BLOCK_WAIT{200};

  // Text before the rows (a header), written with the first block.
  void put(std::string_view text);
  void take(StudyRow&& row) override;
  void flush() override;

  // Called before each block is written (to blank a progress line on the same terminal).
  std::function<void()> before_block;

 protected:
  // Writes the whole block or throws RowOutputError (or OutputClosed).
  virtual void write_block(std::string_view block) = 0;

 private:
  std::string block_;
  static constexpr std::size_t CLOCK_EVERY = 16;
  std::chrono::steady_clock::time_point first_row_{};  // when the block's first row came
  std::size_t rows_ = 0;                               // in the block
};

// Writes the blocks to a stream.
class StreamRowSink : public BlockRowSink {
 public:
  explicit StreamRowSink(std::ostream& out) : out_(out) {}

 private:
  void write_block(std::string_view block) override;
  std::ostream& out_;
};

// Writes the blocks to a file descriptor, each with write() until it is all written; while a
// block is being written `lock` (when given) is held, so that another thread that holds it
// knows that no block is half written.
class DescriptorRowSink : public BlockRowSink {
 public:
  explicit DescriptorRowSink(int descriptor, std::timed_mutex* lock = nullptr)
      : descriptor_(descriptor), lock_(lock) {}

 private:
  void write_block(std::string_view block) override;
  int descriptor_;
  std::timed_mutex* lock_;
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
