/*
 * Checks the text of a study's progress line and when a terminal shows it. The wording is tested
 * through progress_text alone; the drawing is tested by writing to a string stream under a clock
 * moved by hand, so no test sleeps. Each drawing depends on the ones before it, so the steps
 * within a test must keep their order.
 */
#include "study/study_progress.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace heatbal {
namespace {

using namespace std::chrono_literals;

TEST(ProgressText, CasesDoneOfTotalRateAndTimeLeft) {
  struct Case {
    std::int64_t done;
    std::optional<std::int64_t> total;
    double elapsed;
    const char* text;
  };
  const Case cases[] = {
      {0, 100, 1.0, "0 of 100 cases"},
      {50, 100, 2.0, "50 of 100 cases, 25 cases/s, 2 s left"},
      {3, 10, 2.0, "3 of 10 cases, 1.5 cases/s, 5 s left"},
      {1000, 1000000, 2.0, "1000 of 1000000 cases, 500 cases/s, 33 min 18 s left"},
      {10, 100000, 10.0, "10 of 100000 cases, 1.0 cases/s, 27 h 46 min left"},
      {7, 7, 1.5, "7 of 7 cases, 4.7 cases/s, 0 s left"},
      {1234, std::nullopt, 2.0, "1234 cases, 617 cases/s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(progress_text(c.done, c.total, c.elapsed), c.text);
  }
}

// A clock the test moves by hand.
struct HandClock {
  TerminalProgress::Clock::time_point now{};
  TerminalProgress::Now function() {
    // The function reads this object's time through its pointer, so the clock must outlive the
    // progress that uses it.
    return [this] { return now; };
  }
};

TEST(TerminalProgress, DrawsAfterASecondAtMostTenTimesASecondAndBlanksAtTheEnd) {
  HandClock clock;
  std::ostringstream terminal;
  TerminalProgress progress(terminal, 100, clock.function());

  progress.cases_done(10);
  clock.now += 900ms;
  progress.cases_done(20);
  EXPECT_EQ(terminal.str(), "");  // a study shorter than a second shows nothing

  clock.now += 100ms;
  progress.cases_done(25);
  EXPECT_EQ(terminal.str(), "\r25 of 100 cases, 25 cases/s, 3 s left");

  clock.now += 50ms;
  progress.cases_done(26);  // too soon after the last drawing
  EXPECT_EQ(terminal.str(), "\r25 of 100 cases, 25 cases/s, 3 s left");

  terminal.str("");
  clock.now += 950ms;
  progress.cases_done(100);
  EXPECT_EQ(terminal.str(), "\r100 of 100 cases, 50 cases/s, 0 s left");

  terminal.str("");
  progress.finished();
  EXPECT_EQ(terminal.str(), "\r" + std::string(38, ' ') + "\r");
  terminal.str("");
  progress.finished();  // nothing shows: nothing to blank
  EXPECT_EQ(terminal.str(), "");
}

TEST(TerminalProgress, AShorterLineBlanksTheRestAndOtherOutputHidesIt) {
  HandClock clock;
  std::ostringstream terminal;
  TerminalProgress progress(terminal, std::nullopt, clock.function());
  clock.now += 1s;
  progress.cases_done(1000);
  EXPECT_EQ(terminal.str(), "\r1000 cases, 1000 cases/s");
  terminal.str("");
  clock.now += 1s;
  progress.cases_done(1001);
  // 1001 / 2 s rounds to 501, making 23 characters; the trailing space covers the 24th of the line
  // before.
  EXPECT_EQ(terminal.str(), "\r1001 cases, 501 cases/s ");

  terminal.str("");
  progress.hide();
  // The blanking covers 24 columns, padding included.
  EXPECT_EQ(terminal.str(), "\r" + std::string(24, ' ') + "\r");
  terminal.str("");
  clock.now += 200ms;
  progress.cases_done(1002);
  EXPECT_EQ(terminal.str(), "\r1002 cases, 455 cases/s");
}

}  // namespace
}  // namespace heatbal
