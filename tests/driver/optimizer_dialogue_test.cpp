// The optimizer on the screen: a report page with its pass line after every pass, the
// completion message and its key, the final report.

#include "driver/optimizer_dialogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "heatbal/results_report.hpp"
#include "optimizer/sample_search.hpp"
#include "support/scripted_keys.hpp"

namespace heatbal {
namespace {

using testing_support::REHEAT_FIELD;

constexpr const char* COMPLETED = "Optimize completed-press any key to continue";
constexpr const char* PASS_LIMIT_TEXT = "Pass limit reached - search stopped at pass 10";

class OptimizerDialogue : public testing_support::SampleSearch {
 protected:
  // One search on the screen, with one key for the completion wait; collects every page it
  // cleared.
  void optimize() {
    keys_.key("k");
    console_.record_pages(true);
    optimize_on_screen(console_, plant_, context_);
    pages_ = console_.take_pages();
    console_.record_pages(false);
  }
  // The report page of pass k (page 0 is the screen the search started on).
  const ScreenGrid& pass_page(int pass) const { return pages_.at(static_cast<std::size_t>(pass)); }
  int passes() const { return static_cast<int>(pages_.size()) - 1; }

  ScriptedKeys keys_;
  Console console_{keys_};
  std::vector<ScreenGrid> pages_;
};

TEST_F(OptimizerDialogue, ShowsAReportWithItsPassLineAfterEveryPassAndAFinalOneWithout) {
  calculate();
  show_results_report(console_, plant_);
  for (int line = 0; line < 3; ++line) console_.write_text("", true);
  console_.write_text("Optimize (Y/N)...? Y", true);
  optimize();

  ASSERT_GE(passes(), 2);
  EXPECT_EQ(pass_page(0).trimmed_row(20), "Optimize (Y/N)...? Y");
  EXPECT_EQ(pass_page(0).trimmed_row(21), "Optimizing...Wait");
  for (int pass = 1; pass <= passes(); ++pass) {
    EXPECT_EQ(pass_page(pass).trimmed_row(1).substr(0, 8), "LOCATION");
    EXPECT_EQ(pass_page(pass).trimmed_row(17), "Pass # " + std::to_string(pass));
  }
  EXPECT_EQ(pass_page(passes()).trimmed_row(18), COMPLETED);

  const ScreenGrid& final_screen = console_.screen();
  EXPECT_EQ(final_screen.trimmed_row(1).substr(0, 8), "LOCATION");
  EXPECT_EQ(final_screen.trimmed_row(17), "");
  EXPECT_EQ(console_.cursor_row(), 17);
}

TEST_F(OptimizerDialogue, TheFinalReportIsTheReportOfTheSearchsFinalBalance) {
  calculate();
  PlantModel searched = plant_;
  CalculationContext context;
  const OptimizerResult result = optimize_extraction_pressures(searched, context);
  optimize();

  ScriptedKeys keys;
  Console console(keys);
  show_results_report(console, result.final_balance);
  EXPECT_EQ(console_.screen().text(), console.screen().text());
}

TEST_F(OptimizerDialogue, AKeyTypedAheadEndsTheCompletionWaitAtOnce) {
  calculate();
  keys_.type_ahead("x");
  optimize_on_screen(console_, plant_, context_);
  EXPECT_EQ(keys_.remaining(), 0u);
}

TEST_F(OptimizerDialogue, WaitsForAKeyOnlyAfterTheCompletionMessage) {
  calculate();
  EXPECT_THROW(optimize_on_screen(console_, plant_, context_), ScriptExhausted);
  EXPECT_EQ(console_.screen().trimmed_row(17).substr(0, 7), "Pass # ");
  EXPECT_EQ(console_.screen().trimmed_row(18), COMPLETED);
}

TEST_F(OptimizerDialogue, StopsAtThePassLimitAndSaysSo) {
  // Heater pressures in reverse order, far from their best: the search does not settle.
  set_heater_pressures(196, 933, 162, 1139);
  fields_[REHEAT_FIELD] = 0;
  calculate();
  optimize();

  ASSERT_EQ(pages_.size(), 11u);
  EXPECT_EQ(pass_page(10).trimmed_row(17), "Pass # 10");
  EXPECT_EQ(pass_page(10).trimmed_row(18), PASS_LIMIT_TEXT);
  EXPECT_EQ(pass_page(10).trimmed_row(19), COMPLETED);
}

}  // namespace
}  // namespace heatbal
