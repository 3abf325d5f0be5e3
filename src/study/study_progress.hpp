#pragma once
// The one-line progress display of a study on a terminal's standard error.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "study/study_runner.hpp"

namespace heatbal {

// "1234 of 10000 cases, 5678 cases/s, 2 s left"; without a total "1234 cases, 5678 cases/s".
// The rate and the time left are left out until a case is done.
std::string progress_text(std::int64_t done, std::optional<std::int64_t> total,
                          double elapsed_seconds);

// Draws the progress line once the study has run for a second, at most ten times a second, over
// itself (a carriage return, no escape sequences), and blanks it at the end.
class TerminalProgress : public StudyProgress {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  TerminalProgress(std::ostream& terminal, std::optional<std::int64_t> total, Now now = Clock::now);

  void cases_done(std::int64_t done) override;
  void finished() override { hide(); }

  // Blanks the line while it shows, so that other output can go to the same terminal; the next
  // update draws it again.
  void hide();

 private:
  std::ostream& terminal_;
  std::optional<std::int64_t> total_;
  Now now_;
  Clock::time_point start_;
  std::optional<Clock::time_point> last_drawn_;
  std::size_t shown_length_ = 0;
};

}  // namespace heatbal
