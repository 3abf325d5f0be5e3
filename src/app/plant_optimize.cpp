/*
 * Runs the heater pressure search from the plant's own balance and gathers what it yields on the
 * way. One calculation context serves the starting balance and the search. The optimizer calls
 * PassPages back, which turns each pass into a report page and a document and forwards trials and
 * passes to the recorder when there is one. The printed text is later joined from the stored first
 * balance, pass pages and final balance.
 */
#include "app/plant_optimize.hpp"

#include <vector>

#include "app/run_outcome.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/plant_report.hpp"

namespace heatbal {

namespace {

std::string text_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// The report page of every pass, collected as the search goes, and the search recorded when a
// recorder is given.
class PassPages : public plant::PlantOptimizerObserver {
 public:
  PassPages(std::string_view title, chart::PlantSearchRecorder* recorder)
      : title_(title), recorder_(recorder) {}
  // A trial adds no page or document; it matters only to the recorded search.
  void on_trial(const plant::PlantOptimizerTrial& trial) override {
    if (recorder_ != nullptr) recorder_->on_trial(trial);
  }
  void on_pass(const plant::PlantOptimizerPass& pass) override {
    if (recorder_ != nullptr) recorder_->on_pass(pass);
    pages += PAGE_SEPARATOR +
             text_of(plant_pass_report_lines(pass.kept_balance->balance, title_, pass.number));
    passes.push_back(
        {pass.number, pass.heat_rate, document::document_from_plant(pass.kept_balance->balance)});
  }
  std::string pages;
  std::vector<app::PassDocument> passes;

 private:
  // Neither the title's characters nor the recorder is owned, so both must outlive this object.
  std::string_view title_;
  chart::PlantSearchRecorder* recorder_;
};

}  // namespace

PlantOptimizeRun optimize_plant_file(const plant::PlantDescription& plant, std::string_view title,
                                     bool record_search) {
  CalculationContext context;
  plant::PlantSearchBalance search = plant::plant_search_start(plant, context);
  PlantOptimizeRun run;
  // Taken before the search runs, so it holds the plant at its own pressures.
  run.first_balance = search.balance;
  std::optional<chart::PlantSearchRecorder> recorder;
  // The recorder starts from the first balance, so it must exist before the optimizer runs; its
  // record is read only after the search has ended.
  if (record_search) recorder.emplace(search);
  PassPages pages(title, recorder ? &*recorder : nullptr);
  run.result = plant::optimize_heater_pressures(search, context, &pages);
  run.pass_pages = std::move(pages.pages);
  run.passes = std::move(pages.passes);
  if (recorder) run.record = recorder->record();
  return run;
}

std::string optimized_report_text(const PlantOptimizeRun& run, std::string_view title) {
  return PAGE_SEPARATOR + text_of(plant_report_lines(run.first_balance, title)) + run.pass_pages +
         PAGE_SEPARATOR + text_of(plant_report_lines(run.result.final_balance.balance, title));
}

}  // namespace heatbal
