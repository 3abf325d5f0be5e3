/*
 * Turns a count of finished cases into one status line and keeps it current on a terminal by
 * rewriting it in place. Each update reads the clock, is dropped if it comes too early or too soon
 * after the last drawing, and otherwise prints freshly built text. Drawing and hiding share the
 * shown length, which tells both how much old text must be covered with spaces.
 */
#include "study/study_progress.hpp"

#include <cmath>

namespace heatbal {

namespace {

// The display waits this long, so that a short study shows nothing.
constexpr std::chrono::seconds FIRST_DRAW_AFTER{1};
constexpr std::chrono::milliseconds REDRAW_AFTER{100};

std::string rate_text(double rate) {
  if (rate >= 10) return std::to_string(std::llround(rate));
  const long long tenths = std::llround(rate * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Rounds up to whole seconds, then cuts off the smaller unit: 59.2 gives "1 min 0 s", 3725 gives
// "1 h 2 min".
std::string duration_text(double seconds) {
  const long long whole = std::llround(std::ceil(seconds));
  if (whole < 60) return std::to_string(whole) + " s";
  if (whole < 3600) return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
  return std::to_string(whole / 3600) + " h " + std::to_string(whole % 3600 / 60) + " min";
}

}  // namespace

std::string progress_text(std::int64_t done, std::optional<std::int64_t> total,
                          double elapsed_seconds) {
  std::string text = std::to_string(done);
  if (total) text += " of " + std::to_string(*total);
  text += " cases";
  if (done == 0 || elapsed_seconds <= 0) return text;
  const double rate = static_cast<double>(done) / elapsed_seconds;
  text += ", " + rate_text(rate) + " cases/s";
  // A total below the count would make the time left negative, so it is then omitted. With 300 of
  // 1000 done in 2 s, the rate is 150 and 700 / 150 rounds up to "5 s left".
  if (total && *total >= done) {
    text += ", " + duration_text(static_cast<double>(*total - done) / rate) + " left";
  }
  return text;
}

// start_ is set by calling now_, so now_ must stay declared before start_ in the class.
TerminalProgress::TerminalProgress(std::ostream& terminal, std::optional<std::int64_t> total,
                                   Now now)
    : terminal_(terminal), total_(total), now_(std::move(now)), start_(now_()) {}

void TerminalProgress::cases_done(std::int64_t done) {
  const Clock::time_point now = now_();
  if (now - start_ < FIRST_DRAW_AFTER) return;
  if (last_drawn_ && now - *last_drawn_ < REDRAW_AFTER) return;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const std::string text = progress_text(done, total_, elapsed);
  std::string line = "\r" + text;
  if (shown_length_ > text.size()) line += std::string(shown_length_ - text.size(), ' ');
  terminal_ << line << std::flush;
  // Keeps the longest length since the last hide(), so that blanking covers every column written.
  shown_length_ = std::max(shown_length_, text.size());
  last_drawn_ = now;
}

void TerminalProgress::hide() {
  if (shown_length_ == 0) return;
  terminal_ << '\r' << std::string(shown_length_, ' ') << '\r' << std::flush;
  shown_length_ = 0;
}

}  // namespace heatbal
