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

// Cases in flight per thread: enough that no thread waits for the next case while the rows
// ahead of it are still being calculated.
constexpr std::int64_t CASES_PER_THREAD = 4;

void compute_row(StudyRow& row, const StudyWork& work, CalculationContext& context) {
  if (!row.input.input_error.empty()) {
    row.result.error = row.input.input_error;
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

StudyTally run_on_this_thread(CaseSource& source, const StudyWork& work, RowSink& sink,
                              StudyProgress* progress) {
  CalculationContext context;
  StudyTally tally;
  for (std::optional<StudyCase> next = source.next(); next; next = source.next()) {
    StudyRow row = study_row(tally.cases + 1, std::move(*next), work, context);
    count(tally, row);
    sink.take(std::move(row));
    if (progress != nullptr) progress->cases_done(tally.cases);
  }
  return tally;
}

// The cases in flight live in a ring of slots, case n in slot n % size. The calling thread
// reads cases into free slots and queues them; worker threads calculate queued cases in their
// slots; the calling thread hands the oldest slot's row over once it is done. The mutex guards
// the queue and the done flags; a slot's row belongs to the calling thread until its case is
// queued, to one worker until it is done, and to the calling thread again after that.
class ParallelStudy {
 public:
  ParallelStudy(const StudyWork& work, int jobs)
      : work_(work), slots_(static_cast<std::size_t>(in_flight_limit(jobs))) {
    try {
      for (int k = 0; k < jobs; ++k) workers_.emplace_back([this] { work_on_cases(); });
    } catch (...) {
      close();
      throw;
    }
  }

  ~ParallelStudy() { close(); }

  ParallelStudy(const ParallelStudy&) = delete;
  ParallelStudy& operator=(const ParallelStudy&) = delete;

  StudyTally run(CaseSource& source, RowSink& sink, StudyProgress* progress) {
    const auto size = static_cast<std::int64_t>(slots_.size());
    StudyTally tally;
    std::int64_t read = 0;
    bool source_done = false;
    for (;;) {
      while (!source_done && read - tally.cases < size) {
        std::optional<StudyCase> next = source.next();
        if (!next) {
          source_done = true;
          break;
        }
        Slot& slot = slot_of(read);
        slot.row = StudyRow{read + 1, std::move(*next), {}, {}};
        {
          const std::lock_guard lock(mutex_);
          queue_.push_back(read);
        }
        work_ready_.notify_one();
        ++read;
      }
      if (tally.cases == read) break;  // the source is done and every row handed over

      StudyRow row = take_when_done(slot_of(tally.cases), tally.cases, sink, progress);
      count(tally, row);
      sink.take(std::move(row));
      if (progress != nullptr) progress->cases_done(tally.cases);
    }
    return tally;
  }

 private:
  struct Slot {
    StudyRow row;
    bool done = false;
    std::exception_ptr failure;
  };

  // Drops the queued cases, lets every worker finish the case it is on, and joins them.
  void close() {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
      queue_.clear();
    }
    work_ready_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
  }

  Slot& slot_of(std::int64_t index) {
    return slots_[static_cast<std::size_t>(index % static_cast<std::int64_t>(slots_.size()))];
  }

  StudyRow take_when_done(Slot& slot, std::int64_t done_so_far, RowSink& sink,
                          StudyProgress* progress) {
    std::unique_lock lock(mutex_);
    if (!slot.done) {
      lock.unlock();
      sink.flush();
      lock.lock();
      while (!row_done_.wait_for(lock, PROGRESS_TICK, [&] { return slot.done; })) {
        if (progress == nullptr) continue;
        lock.unlock();
        progress->cases_done(done_so_far);
        lock.lock();
      }
    }
    slot.done = false;
    lock.unlock();
    if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
    return std::move(slot.row);
  }

  void work_on_cases() {
    CalculationContext context;
    std::unique_lock lock(mutex_);
    for (;;) {
      work_ready_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) return;
      Slot& slot = slot_of(queue_.front());
      queue_.pop_front();
      lock.unlock();
      try {
        compute_row(slot.row, work_, context);
      } catch (...) {
        slot.failure = std::current_exception();
      }
      lock.lock();
      slot.done = true;
      row_done_.notify_one();
    }
  }

  const StudyWork& work_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable row_done_;
  std::deque<std::int64_t> queue_;
  bool closing_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

std::int64_t in_flight_limit(int jobs) {
  return CASES_PER_THREAD * std::max(jobs, 1);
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
    ParallelStudy study(work, jobs);
    tally = study.run(source, sink, progress);
  }
  sink.flush();
  if (progress != nullptr) progress->finished();
  return tally;
}

}  // namespace heatbal
