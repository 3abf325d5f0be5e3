#include "study/study_runner.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace heatbal {

namespace {

// How long the study waits for a slow case before it tells the progress again.
constexpr std::chrono::milliseconds PROGRESS_TICK{200};

// How long the study waits for the next row before it flushes the rows written so far.
constexpr std::chrono::milliseconds FLUSH_AFTER{20};

// Slots of the ring per thread: enough that no thread waits for the next case while the rows
// before it are still being calculated.
constexpr std::int64_t SLOTS_PER_THREAD = 16;

std::size_t ring_size(int jobs) {
  return static_cast<std::size_t>(SLOTS_PER_THREAD * std::max(jobs, 1));
}

void compute_row(StudyRow& row, const StudyWork& work, CalculationContext& context) {
  if (!row.input.input_error.empty()) {
    row.result.error = row.input.input_error;
  } else if (work.plant_calculation) {
    row.result = work.plant_calculation(row.input, context);
  } else {
    const FieldValues values = case_field_values(work.base, work.plan, row.input);
    row.result = work.calculation(values, context);
  }
  if (work.format != nullptr) row.text = work.format->row_text(row);
}

void count(StudyTally& tally, const StudyRow& row) {
  ++tally.cases;
  if (row.result.failed()) ++tally.failed;
}

// Before each case is read the rows so far are flushed: a case that comes from a pipe may be
// long in coming, and the rows before it are there to be seen.
StudyTally run_on_this_thread(CaseSource& source, const StudyWork& work, RowSink& sink,
                              StudyProgress* progress) {
  CalculationContext context;
  StudyTally tally;
  for (;;) {
    if (tally.cases > 0) sink.flush();
    std::optional<StudyCase> next = source.next();
    if (!next) break;
    StudyRow row = study_row(tally.cases + 1, std::move(*next), work, context);
    count(tally, row);
    sink.take(std::move(row));
    if (progress != nullptr) progress->cases_done(tally.cases);
  }
  return tally;
}

// The cases in flight live in a ring of slots, case n in slot n % size. A reader thread reads
// cases into free slots and queues them; worker threads calculate queued cases in their slots;
// the calling thread takes the done rows from the oldest on out of their slots, which frees
// them, and hands them over.
// The mutex guards the counts, the queue and the done flags; a slot's row belongs to the reader
// until its case is queued, to one worker until it is done, and to the calling thread after
// that until it is handed over.
class ParallelStudy {
 public:
  ParallelStudy(const StudyWork& work, int jobs, CaseSource& source)
      : work_(work), source_(source), slots_(ring_size(jobs)) {
    try {
      for (int k = 0; k < jobs; ++k) threads_.emplace_back([this] { work_on_cases(); });
      threads_.emplace_back([this] { read_cases(); });
    } catch (...) {
      close();
      throw;
    }
  }

  ~ParallelStudy() { close(); }

  ParallelStudy(const ParallelStudy&) = delete;
  ParallelStudy& operator=(const ParallelStudy&) = delete;

  StudyTally run(RowSink& sink, StudyProgress* progress) {
    StudyTally tally;
    std::vector<Slot> batch;
    batch.reserve(slots_.size());
    for (;;) {
      std::unique_lock lock(mutex_);
      // Rows are flushed only when the next one keeps the study waiting a while: flushing at
      // every short wait would write a few rows per system call.
      if (!oldest_row_ready() &&
          !state_changed_.wait_for(lock, FLUSH_AFTER, [this] { return oldest_row_ready(); })) {
        lock.unlock();
        sink.flush();
        lock.lock();
        while (
            !state_changed_.wait_for(lock, PROGRESS_TICK, [this] { return oldest_row_ready(); })) {
          if (progress == nullptr) continue;
          lock.unlock();
          progress->cases_done(tally.cases);
          lock.lock();
        }
      }
      if (taken_ == read_) {
        // Every case read has been handed over and the source is done.
        if (source_failure_) std::rethrow_exception(source_failure_);
        return tally;
      }
      // Every row that is done, from the oldest on, leaves its slot.
      while (taken_ < read_ && slot_of(taken_).done) {
        Slot& slot = slot_of(taken_);
        batch.push_back(Slot{std::move(slot.row), true, std::exchange(slot.failure, nullptr)});
        slot.done = false;
        ++taken_;
        --done_count_;
      }
      if (reader_waiting_ && room_to_read()) slot_freed_.notify_one();
      lock.unlock();

      for (Slot& done : batch) {
        if (done.failure) std::rethrow_exception(done.failure);
        count(tally, done.row);
        sink.take(std::move(done.row));
        if (progress != nullptr) progress->cases_done(tally.cases);
      }
      batch.clear();
    }
  }

 private:
  struct Slot {
    StudyRow row;
    bool done = false;
    std::exception_ptr failure;
  };

  // Stops the reader, drops the queued cases, lets every worker finish the case it is on, and
  // joins them all.
  void close() {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
      queue_.clear();
    }
    work_ready_.notify_all();
    slot_freed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  Slot& slot_of(std::int64_t index) {
    return slots_[static_cast<std::size_t>(index % static_cast<std::int64_t>(slots_.size()))];
  }
  const Slot& slot_of(std::int64_t index) const {
    return slots_[static_cast<std::size_t>(index % static_cast<std::int64_t>(slots_.size()))];
  }

  // The oldest row in flight is done, or every row has been handed over and the source is done.
  bool oldest_row_ready() const { return taken_ < read_ ? slot_of(taken_).done : source_done_; }

  // The reader waits, once the ring is full, until half of it is free again, so that it is not
  // woken for every row handed over.
  bool room_to_read() const {
    return read_ - taken_ <= static_cast<std::int64_t>(slots_.size()) / 2;
  }

  void read_cases() {
    const auto size = static_cast<std::int64_t>(slots_.size());
    std::unique_lock lock(mutex_);
    for (;;) {
      if (read_ - taken_ == size) {
        reader_waiting_ = true;
        slot_freed_.wait(lock, [&] { return closing_ || room_to_read(); });
        reader_waiting_ = false;
      }
      if (closing_) return;
      const std::int64_t index = read_;
      lock.unlock();
      std::optional<StudyCase> next;
      std::exception_ptr failure;
      try {
        next = source_.next();
      } catch (...) {
        failure = std::current_exception();
      }
      if (next) slot_of(index).row = StudyRow{index + 1, std::move(*next), {}, {}};
      lock.lock();
      if (!next) {
        source_done_ = true;
        source_failure_ = failure;
        state_changed_.notify_one();
        return;
      }
      queue_.push_back(index);
      ++read_;
      work_ready_.notify_one();
    }
  }

  // Each pass marks the case just calculated done and takes the next one, under one lock.
  void work_on_cases() {
    CalculationContext context;
    std::unique_lock lock(mutex_);
    for (;;) {
      work_ready_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) return;
      const std::int64_t index = queue_.front();
      Slot& slot = slot_of(index);
      queue_.pop_front();
      lock.unlock();
      try {
        compute_row(slot.row, work_, context);
      } catch (...) {
        slot.failure = std::current_exception();
      }
      lock.lock();
      slot.done = true;
      ++done_count_;
      // The calling thread is woken for a run of rows at a time: when the oldest is done and
      // half the ring is, or nothing more is queued (the source is slow, or at its end).
      if (slot_of(taken_).done &&
          (queue_.empty() || done_count_ >= static_cast<std::int64_t>(slots_.size()) / 2)) {
        state_changed_.notify_one();
      }
    }
  }

  const StudyWork& work_;
  CaseSource& source_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable work_ready_;     // a case was queued, or the study closes
  std::condition_variable slot_freed_;     // half the ring is free, or the study closes
  std::condition_variable state_changed_;  // the oldest case is done, or the source is
  std::deque<std::int64_t> queue_;
  std::int64_t read_ = 0;        // cases read from the source
  std::int64_t taken_ = 0;       // rows taken from their slots
  std::int64_t done_count_ = 0;  // cases done and not yet taken
  bool reader_waiting_ = false;
  bool source_done_ = false;
  std::exception_ptr source_failure_;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

std::int64_t in_flight_limit(int jobs) {
  // The ring, and the rows just taken from it on their way to the sink.
  return 2 * static_cast<std::int64_t>(ring_size(jobs));
}

StudyRow study_row(std::int64_t number, StudyCase input, const StudyWork& work,
                   CalculationContext& context) {
  StudyRow row{number, std::move(input), {}, {}};
  compute_row(row, work, context);
  return row;
}

StudyTally run_study(CaseSource& source, const StudyWork& work, int jobs, RowSink& sink,
                     StudyProgress* progress) {
  StudyTally tally;
  if (jobs <= 1) {
    tally = run_on_this_thread(source, work, sink, progress);
  } else {
    ParallelStudy study(work, jobs, source);
    tally = study.run(sink, progress);
  }
  sink.flush();
  if (progress != nullptr) progress->finished();
  return tally;
}

}  // namespace heatbal
