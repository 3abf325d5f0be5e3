/*
 * Calculates a plant's balance and the optimizer's search from it, and turns the results into
 * report lines, JSON, a diagram and state entropies. Both entry points check the form's fields
 * first, then calculate the first balance, and a failed calculation leaves as a CoreFailure.
 * During the search a recorder copies the starting balance for each pass and puts the pass's
 * numbers into the copy. The output methods read the stored balances and run no calculation of the
 * plant again.
 */
#include "core_balance.hpp"

#include <cmath>
#include <filesystem>
#include <limits>

#include "app/batch_json.hpp"
#include "app/diagram_file.hpp"
#include "app/report_pages.hpp"
#include "app/run_outcome.hpp"
#include "checks/error_cause.hpp"
#include "checks/plant_field_names.hpp"
#include "core_failure.hpp"
#include "core_text.hpp"
#include "cycle_charts/cycle_states.hpp"
#include "diagram/diagram_input_from.hpp"
#include "diagram/heat_balance_diagram.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/results_report.hpp"
#include "render/image_format.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal::python {

namespace {

std::string report_text(const document::BalanceDocument& balance, std::optional<int> pass) {
  return report_page_text(balance, pass);
}

JsonValue::Object plant_document(const CoreBalance& balance,
                                 const document::BalanceDocument& shown) {
  // The request is filled with the report file alone; its other members keep their defaults.
  app::BatchRequest request;
  request.report_file = balance.plant->file();
  return balance_document(request, balance.plant->form(), balance.model, balance_json(shown),
                          balance.warnings);
}

// The form has every field a plant needs, and the warnings over its fields.
Warnings checked_fields(const CorePlant& plant) {
  // Tested before the form is read, so a plant file gets this explanation and not a complaint
  // about a missing field.
  if (plant.is_plant_file()) {
    throw CoreFailure(
        FailureKind::unsupported,
        plant.file() +
            " is a plant file: the general cycle calculates it (calculate_plant_file) and "
            "searches its heater pressures (optimize_plant_file)");
  }
  // Zero means that no field is missing; any other result goes into the message.
  if (const int missing = first_missing_plant_field(plant.form().field_count)) {
    throw CoreFailure(FailureKind::usage, missing_field_message(missing));
  }
  return check_plant_fields(plant.form().field_value);
}

// A failure of the calculation as the package reports it: a fits run-time error with its
// module, address and cause; an IF97 cycle's message.
CoreFailure failure_of(const document::ClassicBalance& balance, const BatchFailure& failure) {
  if (balance.run_time_error()) return run_time_failure(*balance.run_time_error(), failure.cause);
  return CoreFailure(FailureKind::cycle, failure.message);
}

// The plant's first balance, as the command line calculates it.
document::ClassicBalance first_balance(const CorePlant& plant, SteamModel model) {
  document::ClassicBalance balance(model, plant.form());
  // An empty first() is the sign of failure. failure() is then dereferenced without a test, so it
  // has to be set whenever first() is empty.
  if (!balance.first()) throw failure_of(balance, *balance.failure());
  return balance;
}

// Collects each pass's kept balance, and tells the caller.
class PassRecorder : public document::PassObserver {
 public:
  // Keeps references to both arguments, so the starting balance and the callback must outlive the
  // recorder.
  PassRecorder(const CoreBalance& start, const PassCallback& on_pass)
      : start_(start), on_pass_(on_pass) {}

  void on_pass(int number, double heat_rate,
               const document::BalanceDocument& kept_balance) override {
    // The copy brings along the plant, the model and the warnings known before the search; the
    // balance and the pass number are then replaced.
    CoreBalance kept = start_;
    kept.balance = kept_balance;
    kept.pass = number;
    balances.push_back(kept);
    // The callback gets its own copy, so what it does with the balance cannot change the recorded
    // one.
    if (on_pass_) on_pass_(CorePass{number, heat_rate, kept});
  }

  std::vector<CoreBalance> balances;

 private:
  const CoreBalance& start_;
  const PassCallback& on_pass_;
};

}  // namespace

std::vector<std::string> CoreBalance::report_lines() const {
  return text_lines(report_text(balance, pass));
}

std::string CoreBalance::json_text() const {
  return JsonValue(plant_document(*this, balance)).dump(2) + '\n';
}

diagram::DiagramInput CoreBalance::values() const {
  // The directories are dropped: "plants/unit.scr" is shown as "unit.scr".
  const std::string name = std::filesystem::path(plant->file()).filename().string();
  return diagram::diagram_input_from(balance, name);
}

std::string CoreBalance::diagram(const std::string& format, const std::string& units) const {
  // The format is looked up through a made-up file name, so "svg" is asked for as "diagram.svg";
  // an unknown format gives no value.
  const std::optional<render::ImageFormat> image = render::image_format_for("diagram." + format);
  if (!image) {
    throw CoreFailure(FailureKind::usage,
                      "a diagram is drawn as svg, pdf or png, not '" + format + "'");
  }
  if (units != "us" && units != "si") {
    throw CoreFailure(FailureKind::usage, "a diagram's units are us or si, not '" + units + "'");
  }
  // The checks of format and units stand before this block because CoreFailure is itself a
  // std::runtime_error: thrown inside, a usage failure would be caught below and reported as a
  // run-time one.
  try {
    // Drawn as --diagram draws it: the form's title in the title block, the date and version,
    // and after the optimizer the search's stamp.
    const DiagramRequest request{
        "diagram." + format, units == "si" ? diagram::Units::si : diagram::Units::us, std::nullopt};
    const DiagramFileWriter writer(request);
    const diagram::DiagramNotes notes{form_title(plant->form()), {}, {}, optimized};
    return writer.draw(balance, plant->file(), notes);
  } catch (const std::runtime_error& error) {
    throw CoreFailure(FailureKind::run_time,
                      std::string("cannot draw the diagram: ") + error.what());
  }
}

std::vector<double> CoreBalance::state_entropy() const {
  // One entry more than there are states, so that a state's number is its index; entry 0 stays
  // NaN, as does a state the chart does not place.
  std::vector<double> entropy(STATE_COUNT + 1, std::numeric_limits<double>::quiet_NaN());
  const chart::PlacedCycle cycle = chart::place_states(chart::balance_states(balance));
  for (const chart::PlacedState& state : cycle.states) {
    // Keeps the index inside the vector: with 25 states the last valid index is 25, and a point
    // with a number outside 1 to 25 is passed over.
    if (state.number >= 1 && state.number <= STATE_COUNT) entropy[state.number] = state.point.s;
  }
  return entropy;
}

std::vector<std::string> CoreOptimization::report_lines() const {
  // The pages run from the first balance through the passes to the final one, so three passes give
  // five pages. The first and last are given no pass number.
  std::string text = PAGE_SEPARATOR + report_text(first.balance, std::nullopt);
  for (const CoreBalance& kept : pass_balances) {
    text += PAGE_SEPARATOR + report_text(kept.balance, kept.pass);
  }
  text += PAGE_SEPARATOR + report_text(final.balance, std::nullopt);
  return text_lines(text);
}

std::string CoreOptimization::json_text() const {
  // The document describes the plant with its starting balance; what the search found is added
  // under "optimizer".
  JsonValue::Object document = plant_document(first, first.balance);
  document.emplace("optimizer", optimizer_json(result));
  return JsonValue(std::move(document)).dump(2) + '\n';
}

CoreBalance calculate(std::shared_ptr<const CorePlant> plant, SteamModel model) {
  CoreBalance result;
  result.warnings = checked_fields(*plant);
  result.model = model;
  const document::ClassicBalance balance = first_balance(*plant, model);
  // Warnings from the calculation itself are added for the fits only; an IF97 balance keeps just
  // those over its fields.
  if (model == SteamModel::fits) add_new_warnings(result.warnings, balance.warnings());
  result.balance = *balance.first();
  // The pointer is moved last, since the plant is read through it above.
  result.plant = std::move(plant);
  return result;
}

CoreOptimization optimize(std::shared_ptr<const CorePlant> plant, SteamModel model,
                          const PassCallback& on_pass) {
  CoreOptimization run;
  run.first.warnings = checked_fields(*plant);
  run.first.model = model;
  // From here on the plant is reached through run.first, because the parameter is empty after the
  // move.
  run.first.plant = std::move(plant);
  document::ClassicBalance balance = first_balance(*run.first.plant, model);
  if (model == SteamModel::fits) add_new_warnings(run.first.warnings, balance.warnings());
  run.first.balance = *balance.first();
  // run.first must be complete by now, as the recorder copies it at every pass.
  PassRecorder recorder(run.first, on_pass);
  auto searched = balance.optimize({&recorder});
  if (const auto* failure = std::get_if<BatchFailure>(&searched)) {
    // The search's failure has no cause of its own.
    if (balance.run_time_error()) throw run_time_failure(*balance.run_time_error(), std::nullopt);
    throw CoreFailure(FailureKind::cycle, failure->message);
  }
  document::OptimizedBalance& outcome = std::get<document::OptimizedBalance>(searched);
  if (model == SteamModel::fits) add_new_warnings(run.first.warnings, outcome.warnings);
  run.passes = outcome.passes;
  run.settled = outcome.settled;
  run.pass_heat_rate = outcome.pass_heat_rate;
  run.pass_balances = std::move(recorder.balances);
  // The final balance starts as a copy of the first, sharing its plant and model, and then gets
  // the search's numbers.
  run.final = run.first;
  run.final.balance = outcome.final_balance;
  // Drawn as --optimize --diagram draws it: stamped with the search's result.
  run.final.optimized = optimized_stamp(run.first.balance, run.final.balance);
  // Moved only after the passes, heat rates and final balance have been copied out of it above.
  run.result = std::move(outcome);
  // The warnings found at the end belong to every balance of the run, as the document has them.
  run.final.warnings = run.first.warnings;
  return run;
}

}  // namespace heatbal::python
