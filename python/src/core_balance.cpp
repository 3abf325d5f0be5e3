#include "core_balance.hpp"

#include <cmath>
#include <filesystem>
#include <limits>
#include <type_traits>

#include "checks/error_cause.hpp"
#include "checks/plant_field_names.hpp"
#include "cli/batch_json.hpp"
#include "cli/batch_outcome.hpp"
#include "cli/diagram_file.hpp"
#include "cli/report_pages.hpp"
#include "core_failure.hpp"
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

std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string report_text(const AnyBalance& balance, std::optional<int> pass) {
  if (const auto* fits = std::get_if<PlantModel>(&balance)) {
    return screen_text(results_report_lines(*fits, pass));
  }
  return if97_report_text(std::get<If97Balance>(balance), pass);
}

JsonValue balance_json_of(const AnyBalance& balance) {
  return std::visit([](const auto& plant) { return balance_json(plant); }, balance);
}

JsonValue::Object plant_document(const CoreBalance& balance, const AnyBalance& shown) {
  BatchOptions options;
  options.report_file = balance.plant->file();
  return balance_document(options, balance.plant->form(), balance.model, balance_json_of(shown),
                          balance.warnings);
}

// The form has every field a plant needs, and the warnings over its fields.
Warnings checked_fields(const CorePlant& plant) {
  if (plant.is_plant_file()) {
    throw CoreFailure(
        FailureKind::unsupported,
        plant.file() +
            " is a plant file: the general cycle calculates it (calculate_plant_file) and "
            "searches its heater pressures (optimize_plant_file)");
  }
  if (const int missing = first_missing_plant_field(plant.form().field_count)) {
    throw CoreFailure(FailureKind::usage, missing_field_message(missing));
  }
  return check_plant_fields(plant.form().field_value);
}

// The fits' balance on a model of its own, as the command line calculates it: what a failure
// leaves in the model tells how far the calculation came.
PlantModel fits_balance(const CorePlant& plant, CalculationContext& context) {
  PlantModel model;
  try {
    load_plant_inputs(plant.form().field_value, model);
    run_heat_balance(model, context);
  } catch (const RunTimeError& error) {
    throw run_time_failure(error, find_error_cause(plant.form().field_value, model, error.site()));
  }
  return model;
}

If97Balance if97_balance(const CorePlant& plant) {
  try {
    return run_heat_balance_if97(plant.form().field_value);
  } catch (const If97CycleError& error) {
    throw CoreFailure(FailureKind::cycle, error.what());
  }
}

// Collects each pass's report page and kept balance, and tells the caller.
template <typename Balance>
class PassRecorder : public BasicOptimizerObserver<Balance> {
 public:
  PassRecorder(const CoreBalance& start, const PassCallback& on_pass)
      : start_(start), on_pass_(on_pass) {}

  void on_pass(const BasicOptimizerPass<Balance>& pass) override {
    CoreBalance kept = start_;
    kept.balance = *pass.kept_balance;
    kept.pass = pass.number;
    pages += PAGE_SEPARATOR + report_text(kept.balance, pass.number);
    balances.push_back(kept);
    if (on_pass_) on_pass_(CorePass{pass.number, static_cast<double>(pass.heat_rate), kept});
  }

  std::string pages;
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
  const std::string name = std::filesystem::path(plant->file()).filename().string();
  return std::visit([&](const auto& shown) { return diagram::diagram_input_from(shown, name); },
                    balance);
}

std::string CoreBalance::diagram(const std::string& format, const std::string& units) const {
  const std::optional<render::ImageFormat> image = render::image_format_for("diagram." + format);
  if (!image) {
    throw CoreFailure(FailureKind::usage,
                      "a diagram is drawn as svg, pdf or png, not '" + format + "'");
  }
  if (units != "us" && units != "si") {
    throw CoreFailure(FailureKind::usage, "a diagram's units are us or si, not '" + units + "'");
  }
  try {
    // Drawn as --diagram draws it: the form's title in the title block, the date and version,
    // and after the optimizer the search's stamp.
    const DiagramRequest request{
        "diagram." + format, units == "si" ? diagram::Units::si : diagram::Units::us, std::nullopt};
    const DiagramFileWriter writer(request);
    const diagram::DiagramNotes notes{form_title(plant->form()), {}, {}, optimized};
    return std::visit([&](const auto& shown) { return writer.draw(shown, plant->file(), notes); },
                      balance);
  } catch (const std::runtime_error& error) {
    throw CoreFailure(FailureKind::run_time,
                      std::string("cannot draw the diagram: ") + error.what());
  }
}

std::vector<double> CoreBalance::state_entropy() const {
  std::vector<double> entropy(STATE_COUNT + 1, std::numeric_limits<double>::quiet_NaN());
  const chart::PlacedCycle cycle = chart::place_states(
      std::visit([](const auto& shown) { return chart::balance_states(shown); }, balance));
  for (const chart::PlacedState& state : cycle.states) {
    if (state.number >= 1 && state.number <= STATE_COUNT) entropy[state.number] = state.point.s;
  }
  return entropy;
}

std::vector<std::string> CoreOptimization::report_lines() const {
  std::string text = PAGE_SEPARATOR + report_text(first.balance, std::nullopt);
  for (const CoreBalance& kept : pass_balances) {
    text += PAGE_SEPARATOR + report_text(kept.balance, kept.pass);
  }
  text += PAGE_SEPARATOR + report_text(final.balance, std::nullopt);
  return text_lines(text);
}

std::string CoreOptimization::json_text() const {
  JsonValue::Object document = plant_document(first, first.balance);
  document.emplace("optimizer",
                   std::visit([](const auto& outcome) { return optimizer_json(outcome); }, result));
  return JsonValue(std::move(document)).dump(2) + '\n';
}

CoreBalance calculate(std::shared_ptr<const CorePlant> plant, SteamModel model) {
  CoreBalance result;
  result.warnings = checked_fields(*plant);
  result.model = model;
  if (model == SteamModel::fits) {
    CalculationContext context;
    PlantModel balance = fits_balance(*plant, context);
    add_new_warnings(result.warnings, check_balance_result(balance));
    result.balance = std::move(balance);
  } else {
    result.balance = if97_balance(*plant);
  }
  result.plant = std::move(plant);
  return result;
}

CoreOptimization optimize(std::shared_ptr<const CorePlant> plant, SteamModel model,
                          const PassCallback& on_pass) {
  CoreOptimization run;
  run.first.warnings = checked_fields(*plant);
  run.first.model = model;
  run.first.plant = std::move(plant);
  const auto finish = [&](auto& outcome, auto& recorder) {
    run.passes = outcome.passes;
    run.settled = outcome.settled;
    run.pass_heat_rate.assign(outcome.pass_heat_rate.begin(), outcome.pass_heat_rate.end());
    run.pass_balances = std::move(recorder.balances);
    run.final = run.first;
    run.final.balance = outcome.final_balance;
    // Drawn as --optimize --diagram draws it: stamped with the search's result.
    run.final.optimized =
        optimized_stamp(std::get<std::decay_t<decltype(outcome.final_balance)>>(run.first.balance),
                        outcome.final_balance);
  };
  if (model == SteamModel::fits) {
    CalculationContext context;
    PlantModel balance = fits_balance(*run.first.plant, context);
    add_new_warnings(run.first.warnings, check_balance_result(balance));
    run.first.balance = balance;
    PassRecorder<PlantModel> recorder(run.first, on_pass);
    OptimizerResult outcome;
    try {
      outcome = optimize_extraction_pressures(balance, context, &recorder);
    } catch (const RunTimeError& error) {
      throw run_time_failure(error, std::nullopt);
    }
    add_new_warnings(run.first.warnings, check_balance_result(outcome.final_balance));
    finish(outcome, recorder);
    run.result = std::move(outcome);
  } else {
    If97Balance balance = if97_balance(*run.first.plant);
    run.first.balance = balance;
    PassRecorder<If97Balance> recorder(run.first, on_pass);
    If97OptimizerResult outcome;
    try {
      outcome = optimize_extraction_pressures(balance, &recorder);
    } catch (const If97CycleError& error) {
      throw CoreFailure(FailureKind::cycle, error.what());
    }
    finish(outcome, recorder);
    run.result = std::move(outcome);
  }
  // The warnings found at the end belong to every balance of the run, as the document has them.
  run.final.warnings = run.first.warnings;
  return run;
}

}  // namespace heatbal::python
