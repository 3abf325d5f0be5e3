#pragma once
// The stop signals of a study (SIGINT, SIGTERM, SIGHUP) taken by a thread of their own, so that
// whatever the study's threads are doing (a worker calculating, the reader waiting for a pipe,
// the writer in the middle of a block) the one who stops it decides where the output ends.

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

namespace heatbal {

class StudySignals {
 public:
  // Called on the watching thread with the signal's number; it ends the process.
  using OnSignal = std::function<void(int signal_number)>;

  // Blocks the stop signals in the calling thread, and so in every thread it starts after this,
  // and watches for them. A signal the process ignores (nohup's SIGHUP) stays ignored.
  explicit StudySignals(OnSignal on_signal);
  // Stops watching and unblocks the signals; one that came after the watching ended is then
  // delivered as it would have been without the study.
  ~StudySignals();

  StudySignals(const StudySignals&) = delete;
  StudySignals& operator=(const StudySignals&) = delete;

 private:
  void watch();

  OnSignal on_signal_;
  sigset_t watched_{};
  sigset_t previous_mask_{};
  std::atomic<bool> stopping_ = false;
  std::thread watcher_;
};

}  // namespace heatbal
