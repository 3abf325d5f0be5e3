/*
 * Gathers finished row texts into blocks and writes them to a stream or descriptor, or passes rows
 * on to several sinks. Text stays in memory until the block is large or old enough or flush is
 * called, so a final flush must follow the last row.
 */
#include "study/row_sinks.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace heatbal {

void BlockRowSink::put(std::string_view text) {
  block_ += text;
}

void BlockRowSink::take(StudyRow&& row) {
  // The clock is read for the block's first row and then for every CLOCK_EVERY-th, so that the
  // writer's work for a row stays little more than copying its text.
  if (block_.empty()) {
    first_row_ = std::chrono::steady_clock::now();
    rows_ = 0;
  }
  block_ += row.text;
  ++rows_;
  if (block_.size() >= BLOCK_BYTES ||
      (rows_ % CLOCK_EVERY == 0 && std::chrono::steady_clock::now() - first_row_ >= BLOCK_WAIT)) {
    flush();
  }
}

void BlockRowSink::flush() {
  if (block_.empty()) return;
  // Runs ahead of the write, and not at all for an empty block.
  if (before_block) before_block();
  write_block(block_);
  // Cleared only after the write returns; when it throws, the text is still held.
  block_.clear();
}

void StreamRowSink::write_block(std::string_view block) {
  if (!out_.write(block.data(), static_cast<std::streamsize>(block.size())) || !out_.flush()) {
    throw RowOutputError();
  }
}

void DescriptorRowSink::write_block(std::string_view block) {
  std::unique_lock<std::timed_mutex> held;
  if (lock_ != nullptr) held = std::unique_lock(*lock_);
  while (!block.empty()) {
    const ssize_t written = ::write(descriptor_, block.data(), block.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE) throw OutputClosed();
    // A return of zero sets no errno, so EIO stands in for the reason.
    if (written <= 0) throw RowOutputError(std::strerror(written < 0 ? errno : EIO));
    block.remove_prefix(static_cast<std::size_t>(written));
  }
}

void RowFanOut::take(StudyRow&& row) {
  for (std::size_t k = 0; k < sinks_.size(); ++k) {
    if (k + 1 == sinks_.size()) {
      sinks_[k]->take(std::move(row));
    } else {
      // Taking a row may empty it, so each sink but the last gets its own copy.
      StudyRow copy = row;
      sinks_[k]->take(std::move(copy));
    }
  }
}

void RowFanOut::flush() {
  for (RowSink* sink : sinks_) sink->flush();
}

}  // namespace heatbal
