#pragma once
// The classic plant's run after its first balance, for either property model: the optimizer,
// the plausibility rules of the final balance, the files (--export-plant, --diagram, the
// charts) and the output (the report pages or the JSON document). The two models differ only
// in what ClassicModel says of each.

#include <optional>
#include <string>
#include <utility>

#include "checks/plausibility_rules.hpp"
#include "cli/batch_json.hpp"
#include "cli/batch_options.hpp"
#include "cli/batch_outcome.hpp"
#include "cli/chart_files.hpp"
#include "cli/diagram_file.hpp"
#include "cli/plant_export.hpp"
#include "cli/report_pages.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/run_time_error.hpp"
#include "heatbal/screen_form.hpp"
#include "heatbal/steam_model.hpp"
#include "if97_cycle/if97_optimizer.hpp"

namespace heatbal {

template <typename Balance>
struct ClassicModel;

template <>
struct ClassicModel<PlantModel> {
  static constexpr SteamModel steam = SteamModel::fits;
  using Error = RunTimeError;
  static BatchFailure failure(const RunTimeError& error) {
    return {error.report_line(), std::nullopt};
  }
  // The fits' search goes on in the context of the first balance: its tables start the exit
  // iterations of every trial.
  static OptimizerResult optimize(PlantModel& plant, CalculationContext& context,
                                  OptimizerObserver* observer) {
    return optimize_extraction_pressures(plant, context, observer);
  }
  static OptimizerObserver* observer(ChartRun& charts, const PlantModel& start,
                                     OptimizerObserver* also) {
    return charts.search_observer(start, also);
  }
  static void draw_charts(const ChartRun& charts, const PlantModel& last, RunOutputs& files) {
    charts.draw(&last, nullptr, files);
  }
};

template <>
struct ClassicModel<If97Balance> {
  static constexpr SteamModel steam = SteamModel::if97;
  using Error = If97CycleError;
  static BatchFailure failure(const If97CycleError& error) { return {error.what(), std::nullopt}; }
  static If97OptimizerResult optimize(If97Balance& plant, CalculationContext& /*context*/,
                                      If97OptimizerObserver* observer) {
    return optimize_extraction_pressures(plant, observer);
  }
  static If97OptimizerObserver* observer(ChartRun& charts, const If97Balance& start,
                                         If97OptimizerObserver* also) {
    return charts.if97_search_observer(start, also);
  }
  static void draw_charts(const ChartRun& charts, const If97Balance& last, RunOutputs& files) {
    charts.draw(nullptr, &last, files);
  }
};

// The run from the plant's first balance (its warnings already in `outcome`); `context` is the
// one the balance was calculated in.
template <typename Balance>
BatchOutcome classic_run_outcome(const BatchOptions& options, const ScreenForm& form,
                                 BatchOutcome outcome, Balance plant, CalculationContext& context) {
  using Model = ClassicModel<Balance>;
  std::optional<BasicOptimizerResult<Balance>> optimized;
  PassPages<Balance> pass_pages;
  ChartRun charts(options.charts, options.report_file);
  const Balance first_balance = plant;
  if (options.optimize) {
    try {
      optimized = Model::optimize(
          plant, context, Model::observer(charts, plant, options.json ? nullptr : &pass_pages));
    } catch (const typename Model::Error& error) {
      outcome.failure = Model::failure(error);
      return outcome;
    }
    add_new_warnings(outcome.warnings, check_balance_result(optimized->final_balance));
  }
  if (options.strict && !outcome.warnings.empty()) return outcome;
  // The diagram shows the balance of the last report; a failure to draw it ends the run
  // (DiagramFileError).
  const Balance& last_balance = optimized ? optimized->final_balance : first_balance;
  if (options.export_plant) {
    outcome.files.add("--export-plant", *options.export_plant,
                      classic_plant_file_text(form, options.report_file));
  }
  if (options.diagram) {
    diagram::DiagramNotes notes{form_title(form), {}, {}, std::nullopt};
    if (optimized) notes.optimized = optimized_stamp(first_balance, last_balance);
    outcome.files.add("--diagram", options.diagram->file,
                      DiagramFileWriter(*options.diagram)
                          .draw(last_balance, options.report_file, std::move(notes)));
  }
  Model::draw_charts(charts, last_balance, outcome.files);

  const document::BalanceDocument first = document_of(first_balance);
  if (options.json) {
    JsonValue::Object json =
        balance_document(options, form, Model::steam, balance_json(first), outcome.warnings);
    if (optimized) json.emplace("optimizer", optimizer_json(*optimized));
    outcome.output = JsonValue(std::move(json)).dump(2) + '\n';
  } else {
    const auto final_document =
        optimized ? std::optional(document_of(optimized->final_balance)) : std::nullopt;
    outcome.output =
        run_report_text(first, final_document ? &*final_document : nullptr, pass_pages.pages);
  }
  return outcome;
}

}  // namespace heatbal
