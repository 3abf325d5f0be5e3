/*
 * Carries a run on from its first balance to its files and output text, all collected in the
 * outcome. With --optimize the search comes first, and its passes go both to the outcome and to
 * the chart recorder. The strict check follows, then the files, then the JSON or report text, so
 * an early return leaves the outcome without files or output.
 */
#include "app/classic_run.hpp"

#include <optional>
#include <utility>
#include <variant>

#include "app/batch_json.hpp"
#include "app/chart_files.hpp"
#include "app/diagram_file.hpp"
#include "app/plant_export.hpp"
#include "app/report_pages.hpp"

namespace heatbal::app {

namespace {

// Keeps the kept balance of every pass, in order.
class PassCollector : public document::PassObserver {
 public:
  explicit PassCollector(std::vector<PassDocument>& passes) : passes_(passes) {}
  void on_pass(int number, double heat_rate, const document::BalanceDocument& kept) override {
    passes_.push_back({number, heat_rate, kept});
  }

 private:
  // Refers to the outcome's own list, so passes recorded before a search fails remain there.
  std::vector<PassDocument>& passes_;
};

}  // namespace

void classic_run(const BatchRequest& request, const ScreenForm& form,
                 document::ClassicBalance balance, RunOutcome& outcome) {
  // A copy, taken before the search, because the report, the JSON and the optimized stamp need the
  // first balance beside the final one.
  const document::BalanceDocument first = *balance.first();
  outcome.balances.push_back(first);
  ChartRun charts(request.charts, request.report_file);
  std::optional<document::OptimizedBalance> optimized;
  if (request.optimize) {
    PassCollector passes(outcome.passes);
    // The second observer is null when no search chart is asked for. Its recorder belongs to
    // charts, which therefore has to outlive the search and still be there for draw below.
    auto searched = balance.optimize({&passes, charts.search_recorder(first)});
    if (auto* failure = std::get_if<BatchFailure>(&searched)) {
      outcome.failure = std::move(*failure);
      return;
    }
    optimized = std::move(std::get<document::OptimizedBalance>(searched));
    add_new_warnings(outcome.warnings, optimized->warnings);
    outcome.final_balance = optimized->final_balance;
  }
  // Tested after the search so that the final balance's warnings count too. No failure is set
  // here; the warnings left in the outcome are what the caller's strict check goes by.
  if (request.strict && !outcome.warnings.empty()) return;
  // The diagram and the charts show the balance of the last report; a failure to draw one ends
  // the run (DiagramFileError, ChartFileError).
  const document::BalanceDocument& last = optimized ? optimized->final_balance : first;
  if (request.export_plant) {
    outcome.files.add("--export-plant", *request.export_plant,
                      classic_plant_file_text(form, request.report_file));
  }
  if (request.diagram) {
    diagram::DiagramNotes notes{form_title(form), {}, {}, std::nullopt};
    if (optimized) notes.optimized = optimized_stamp(first, last);
    outcome.files.add(
        "--diagram", request.diagram->file,
        DiagramFileWriter(*request.diagram).draw(last, request.report_file, std::move(notes)));
  }
  charts.draw({last}, outcome.files);

  if (request.json) {
    JsonValue::Object json =
        balance_document(request, form, balance.model(), balance_json(first), outcome.warnings);
    if (optimized) json.emplace("optimizer", optimizer_json(*optimized));
    outcome.output = JsonValue(std::move(json)).dump(2) + '\n';
  } else {
    outcome.output =
        run_report_text(first, optimized ? &optimized->final_balance : nullptr, outcome.passes);
  }
}

}  // namespace heatbal::app
