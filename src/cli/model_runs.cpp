#include "cli/model_runs.hpp"

#include "heatbal/heat_balance.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal {

ModelRun<PlantModel> run_fits_balance(const ScreenForm& form) {
  // On a model of its own: what a failure leaves in it tells how far the calculation came.
  CalculationContext context;
  PlantModel plant;
  try {
    load_plant_inputs(form.field_value, plant);
    run_heat_balance(plant, context);
  } catch (const RunTimeError& error) {
    return {std::nullopt, BatchFailure{error.report_line(),
                                       find_error_cause(form.field_value, plant, error.site())}};
  }
  return {plant, std::nullopt};
}

ModelRun<If97Balance> run_if97_balance(const ScreenForm& form) {
  try {
    return {run_heat_balance_if97(form.field_value), std::nullopt};
  } catch (const If97CycleError& error) {
    return {std::nullopt, BatchFailure{error.what(), std::nullopt}};
  }
}

}  // namespace heatbal
