#include "store_recorder.hpp"

#include <algorithm>
#include <bit>

namespace heatbal {

namespace {

// The record of the calling thread, if any. The recording hooks take no context, so each
// thread of this tool names its record here; the program itself has no such state.
thread_local fast_path_check::StoreRecord* active_record = nullptr;

}  // namespace

namespace recording {

void stored_value(float value) {
  if (active_record == nullptr) return;
  active_record->stored.add(std::bit_cast<std::uint32_t>(value));
  ++active_record->stored_count;
}

void fast_path_outcome(FastFormula formula, FastOutcome outcome) {
  if (active_record == nullptr) return;
  ++active_record->outcomes[static_cast<int>(formula)][static_cast<int>(outcome)];
}

bool measuring_errors() {
  return active_record != nullptr && active_record->measure_errors;
}

void fast_path_error(FastFormula formula, ErrorBound bound, double error_in_units) {
  if (active_record == nullptr) return;
  double& worst = active_record->worst_errors[static_cast<int>(formula)][static_cast<int>(bound)];
  worst = std::max(worst, error_in_units);
}

}  // namespace recording

namespace fast_path_check {

Recording::Recording(StoreRecord& record) : previous_(active_record) {
  active_record = &record;
}

Recording::~Recording() {
  active_record = previous_;
}

}  // namespace fast_path_check

}  // namespace heatbal
