#include "study/study_runner.hpp"

#include <algorithm>
#include <atomic>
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

// Cases are handed from the reader to a worker, and rows from the worker to the writer, in
// runs: long enough that the hand-over costs little beside the cases (a run of cheap cases
// takes about RUN_TARGET to calculate), short enough that expensive cases are spread over every
// thread, and never longer than MAX_RUN_LENGTH. A run also ends early when the source would
// wait, so that a slow source's rows are not held back.
constexpr std::size_t MAX_RUN_LENGTH = 256;
constexpr std::size_t FIRST_RUN_LENGTH = 4;
constexpr std::chrono::nanoseconds RUN_TARGET = std::chrono::microseconds(500);

// Runs in flight per thread: enough that no thread waits for a run while the rows before it
// are still being calculated.
constexpr std::size_t RUNS_PER_THREAD = 2;

std::size_t ring_size(int jobs) {
  return RUNS_PER_THREAD * static_cast<std::size_t>(std::max(jobs, 1));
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

// The rows so far are flushed before the study waits for a case that is not there yet: a case
// that comes from a pipe may be long in coming, and the rows before it are there to be seen.
StudyTally run_on_this_thread(CaseSource& source, const StudyWork& work, RowSink& sink,
                              StudyProgress* progress) {
  CalculationContext context;
  StudyTally tally;
  for (;;) {
    if (tally.cases > 0 && !source.ready()) sink.flush();
    std::optional<StudyCase> next = source.next();
    if (!next) break;
    StudyRow row = study_row(tally.cases + 1, std::move(*next), work, context);
    count(tally, row);
    sink.take(std::move(row));
    if (progress != nullptr) progress->cases_done(tally.cases);
  }
  return tally;
}

// The cases in flight live in a ring of runs, run n in slot n % size. A reader thread reads
// cases into a free run, as many as the source has ready (at most MAX_RUN_LENGTH), and queues it;
// worker threads calculate a queued run's cases one after the other; the calling thread takes
// the done runs from the oldest on out of the ring, which frees their slots, and hands their
// rows over.
// The mutex guards the counts, the queue and the done flags; a run's rows belong to the reader
// until the run is queued, to one worker until it is done, and to the calling thread after that
// until they are handed over.
class ParallelStudy {
 public:
  ParallelStudy(const StudyWork& work, int jobs, CaseSource& source)
      : work_(work), source_(source), runs_(ring_size(jobs)) {
    try {
      for (int k = 0; k < jobs; ++k) threads_.emplace_back([this] { work_on_runs(); });
      threads_.emplace_back([this] { read_runs(); });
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
    Run taken;
    for (;;) {
      std::unique_lock lock(mutex_);
      if (!oldest_run_ready()) {
        // The rows so far are written before the study waits for more.
        lock.unlock();
        sink.flush();
        lock.lock();
        writer_waiting_ = true;
        while (!run_done_.wait_for(lock, PROGRESS_TICK, [this] { return oldest_run_ready(); })) {
          if (progress == nullptr) continue;
          lock.unlock();
          progress->cases_done(tally.cases);
          lock.lock();
        }
        writer_waiting_ = false;
      }
      if (taken_ == read_) {
        // Every run read has been handed over and the source is done.
        if (source_failure_) std::rethrow_exception(source_failure_);
        return tally;
      }
      std::swap(taken, slot_of(taken_));
      slot_of(taken_).done = false;
      ++taken_;
      if (reader_waiting_ && room_to_read()) slot_freed_.notify_one();
      lock.unlock();

      // A run that failed hands over the rows before its failing case.
      for (std::size_t k = 0; k < taken.size && k < taken.calculated; ++k) {
        count(tally, taken.rows[k]);
        sink.take(std::move(taken.rows[k]));
      }
      if (taken.failure) std::rethrow_exception(std::exchange(taken.failure, nullptr));
      if (progress != nullptr) progress->cases_done(tally.cases);
    }
  }

 private:
  struct Run {
    std::vector<StudyRow> rows;  // the first `size` of them hold the run's cases
    std::size_t size = 0;
    std::size_t calculated = 0;  // rows calculated, the first `calculated` of them
    bool done = false;
    std::exception_ptr failure;  // a worker's, from the case after the calculated ones
  };

  // Stops the reader, drops the queued runs, lets every worker finish the run it is on, and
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

  Run& slot_of(std::int64_t index) {
    return runs_[static_cast<std::size_t>(index % static_cast<std::int64_t>(runs_.size()))];
  }
  const Run& slot_of(std::int64_t index) const {
    return runs_[static_cast<std::size_t>(index % static_cast<std::int64_t>(runs_.size()))];
  }

  // The oldest run in flight is done, or every run has been handed over and the source is done.
  bool oldest_run_ready() const { return taken_ < read_ ? slot_of(taken_).done : source_done_; }

  // The reader waits, once the ring is full, until half of it is free again, so that it is not
  // woken for every run handed over.
  bool room_to_read() const {
    return read_ - taken_ <= static_cast<std::int64_t>(runs_.size()) / 2;
  }

  // Reads the cases of the run in `index`'s slot: at least one (waiting for it), then as many
  // as the source has ready. The slot's rows are reused: filling a run allocates little. False
  // when the source had none left (or failed).
  bool fill_run(std::int64_t index, std::int64_t first_number, std::exception_ptr& failure) {
    Run& run = slot_of(index);
    run.size = 0;
    try {
      const std::size_t length = run_length();
      while (run.size < length && (run.size == 0 || source_.ready())) {
        if (run.size == run.rows.size()) run.rows.emplace_back();
        StudyRow& row = run.rows[run.size];
        if (!source_.next_into(row.input)) break;
        row.number = first_number + static_cast<std::int64_t>(run.size);
        row.result.balance.reset();
        row.result.optimizer.reset();
        row.result.error.clear();
        row.text.clear();
        ++run.size;
      }
    } catch (...) {
      failure = std::current_exception();
    }
    return run.size > 0;
  }

  // The length of the next run, from what the last run calculated cost a case.
  std::size_t run_length() const {
    const std::int64_t per_case = nanoseconds_per_case_.load(std::memory_order_relaxed);
    if (per_case < 0) return FIRST_RUN_LENGTH;
    const auto length = RUN_TARGET.count() / std::max<std::int64_t>(per_case, 1);
    return static_cast<std::size_t>(
        std::clamp<std::int64_t>(length, 1, static_cast<std::int64_t>(MAX_RUN_LENGTH)));
  }

  void read_runs() {
    const auto size = static_cast<std::int64_t>(runs_.size());
    std::int64_t next_number = 1;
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
      std::exception_ptr failure;
      const bool some = fill_run(index, next_number, failure);
      next_number += static_cast<std::int64_t>(slot_of(index).size);
      lock.lock();
      if (some) {
        queue_.push_back(index);
        ++read_;
        work_ready_.notify_one();
      }
      if (!some || failure) {
        // The cases read before a failure are calculated and written; then the study ends.
        source_done_ = true;
        source_failure_ = failure;
        if (writer_waiting_) run_done_.notify_one();
        return;
      }
    }
  }

  // Each pass marks the run just calculated done and takes the next one, under one lock.
  void work_on_runs() {
    CalculationContext context;
    std::unique_lock lock(mutex_);
    for (;;) {
      work_ready_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) return;
      const std::int64_t index = queue_.front();
      Run& run = slot_of(index);
      queue_.pop_front();
      lock.unlock();
      run.calculated = 0;
      const auto start = std::chrono::steady_clock::now();
      try {
        for (std::size_t k = 0; k < run.size; ++k) {
          compute_row(run.rows[k], work_, context);
          ++run.calculated;
        }
      } catch (...) {
        run.failure = std::current_exception();
      }
      const std::chrono::nanoseconds took = std::chrono::steady_clock::now() - start;
      nanoseconds_per_case_.store(
          took.count() / static_cast<std::int64_t>(std::max<std::size_t>(run.size, 1)),
          std::memory_order_relaxed);
      lock.lock();
      run.done = true;
      // The calling thread is woken only for the run it waits for.
      if (writer_waiting_ && index == taken_) run_done_.notify_one();
    }
  }

  const StudyWork& work_;
  CaseSource& source_;
  std::vector<Run> runs_;
  std::mutex mutex_;
  std::condition_variable work_ready_;  // a run was queued, or the study closes
  std::condition_variable slot_freed_;  // half the ring is free, or the study closes
  std::condition_variable run_done_;    // the oldest run is done, or the source is
  std::deque<std::int64_t> queue_;
  std::int64_t read_ = 0;   // runs read from the source
  std::int64_t taken_ = 0;  // runs taken from their slots
  bool reader_waiting_ = false;
  bool writer_waiting_ = false;
  bool source_done_ = false;
  std::exception_ptr source_failure_;
  bool closing_ = false;
  // What a case of the last run calculated cost; -1 before the first.
  std::atomic<std::int64_t> nanoseconds_per_case_ = -1;
  std::vector<std::thread> threads_;
};

}  // namespace

std::int64_t in_flight_limit(int jobs) {
  // The ring, and the run just taken from it on its way to the sink.
  return static_cast<std::int64_t>((ring_size(jobs) + 1) * MAX_RUN_LENGTH);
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
