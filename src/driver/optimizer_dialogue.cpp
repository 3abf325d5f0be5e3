/*
 * Draws results reports and runs the optimizer with its progress on the console.
 * optimize_on_screen hands the search a PassPages observer, whose on_pass draws the balance kept
 * so far and then tells the listener. After the search come the messages, the wait for a key and
 * the final report.
 */
#include "driver/optimizer_dialogue.hpp"

#include <string>

#include "heatbal/optimizer.hpp"
#include "heatbal/results_report.hpp"

namespace heatbal {
namespace {

constexpr const char* OPTIMIZING_MESSAGE = "Optimizing...Wait";
constexpr const char* COMPLETED_MESSAGE = "Optimize completed-press any key to continue";
// The message names the last pass the search may run.
static_assert(PASS_LIMIT == 10);
constexpr const char* PASS_LIMIT_MESSAGE = "Pass limit reached - search stopped at pass 10";

// Shows the report of every pass as the search goes.
class PassPages : public OptimizerObserver {
 public:
  PassPages(Console& console, ReportListener* listener) : console_(console), listener_(listener) {}
  void on_pass(const OptimizerPass& pass) override {
    // Drawn before the listener is told, since a listener may count on the report being on the
    // screen.
    show_results_report(console_, *pass.kept_balance, pass.number);
    if (listener_) listener_->report_shown(*pass.kept_balance);
  }

 private:
  Console& console_;
  ReportListener* listener_;
};

}  // namespace

void show_results_report(Console& console, const PlantModel& plant, std::optional<int> pass) {
  console.clear_screen();
  for (const std::string& line : results_report_lines(plant, pass)) console.write_text(line, true);
}

PlantModel optimize_on_screen(Console& console, PlantModel& plant, CalculationContext& context,
                              ReportListener* listener) {
  console.write_text(OPTIMIZING_MESSAGE, true);
  // The search changes the plant in place, so the starting balance is copied now for the
  // listener's comparison at the end.
  const PlantModel start = plant;
  PassPages pages(console, listener);
  const OptimizerResult result = optimize_extraction_pressures(plant, context, &pages);
  if (!result.settled) console.write_text(PASS_LIMIT_MESSAGE, true);
  console.write_text(COMPLETED_MESSAGE, true);
  // Without this wait the final report would clear the last pass page and the messages at once.
  console.wait_key();
  show_results_report(console, result.final_balance);
  // A listener that does not override this call still hears of the final report, because the
  // default forwards to report_shown.
  if (listener) listener->optimized_report_shown(start, result.final_balance);
  return result.final_balance;
}

}  // namespace heatbal
