/*
 * Collects the stop signals on a watching thread with sigtimedwait instead of in signal handlers,
 * and passes each one to the callback. The destructor ends that thread before it restores the old
 * signal mask.
 */
#include "cli/study_signals.hpp"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace heatbal {

namespace {

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// How often the watching thread looks whether the study is over.
constexpr long WATCH_TICK_NANOSECONDS = 50'000'000;

bool ignored(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

}  // namespace

StudySignals::StudySignals(OnSignal on_signal) : on_signal_(std::move(on_signal)) {
  sigemptyset(&watched_);
  for (const int signal_number : STOP_SIGNALS) {
    if (!ignored(signal_number)) sigaddset(&watched_, signal_number);
  }
  // Blocked before the thread starts, so that the watcher inherits the mask; sigtimedwait needs
  // the signals blocked to collect them reliably.
  pthread_sigmask(SIG_BLOCK, &watched_, &previous_mask_);
  try {
    watcher_ = std::thread([this] { watch(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
    throw;
  }
}

StudySignals::~StudySignals() {
  stopping_ = true;
  watcher_.join();
  pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void StudySignals::watch() {
  const timespec tick{0, WATCH_TICK_NANOSECONDS};
  while (!stopping_) {
    // A timeout returns -1, and the loop then looks at stopping_ again.
    const int signal_number = sigtimedwait(&watched_, nullptr, &tick);
    if (signal_number > 0) on_signal_(signal_number);
  }
}

}  // namespace heatbal
