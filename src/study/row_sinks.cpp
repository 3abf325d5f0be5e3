#include "study/row_sinks.hpp"

namespace heatbal {

void StreamRowSink::take(StudyRow&& row) {
  if (!(out_ << row.text)) throw RowOutputError();
}

void StreamRowSink::flush() {
  if (!out_.flush()) throw RowOutputError();
}

void RowFanOut::take(StudyRow&& row) {
  for (std::size_t k = 0; k < sinks_.size(); ++k) {
    if (k + 1 == sinks_.size()) {
      sinks_[k]->take(std::move(row));
    } else {
      StudyRow copy = row;
      sinks_[k]->take(std::move(copy));
    }
  }
}

void RowFanOut::flush() {
  for (RowSink* sink : sinks_) sink->flush();
}

}  // namespace heatbal
