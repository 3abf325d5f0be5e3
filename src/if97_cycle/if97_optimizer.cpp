/*
 * Connects the IF97 balance to the generic coordinate search: the model supplies the
 * recalculation, the pressure steps and the temperature limit test, and the search decides which
 * trial to make. The search works on the caller's plant in place, while recalculating at the kept
 * pressures works on a copy. Balances and saturation lookups of one search share one context.
 */
#include "if97_cycle/if97_optimizer.hpp"

#include <string>

#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/property_cache.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/plant_fields.hpp"
#include "optimizer/coordinate_search.hpp"

namespace heatbal {
namespace {

// A raised heater must stay this far below the temperature limit [F].
constexpr double HEATER_TEMP_ALLOWANCE = 10;

// The IF97 balance for the search: values in double, steps in double.
class If97SearchModel {
 public:
  using Balance = If97Balance;
  using Error = If97CycleError;

  explicit If97SearchModel(CalculationContext& context) : context_(context) {}

  void recalculate(If97Balance& plant) { run_heat_balance_if97(plant, context_); }

  double raised_pressure(double pressure) const { return pressure * IF97_PRESSURE_STEP_FACTOR; }

  // Undoes a raise, 220 back to 200 psia, though only to within double rounding.
  double lowered_pressure(double pressure) const { return pressure / IF97_PRESSURE_STEP_FACTOR; }

  // A raised trial is calculated only while its saturation temperature less the allowance is
  // below the limit; a limit of 0 means none.
  bool raise_within_limit(const If97Balance& plant, int heater) {
    // Answered before any property call, so without a limit a trial pressure above critical does
    // not throw here.
    if (plant.heater_temp_limit == 0) return true;
    const double pressure = plant.state_pressure[heater];
    double saturation = 0;
    try {
      saturation = context_.if97_properties().saturation_temperature(pressure);
    } catch (const if97::Error& error) {
      // Rethrown in the model's own error type with the heater and field named, which the property
      // error does not know.
      throw If97CycleError(
          "IF97 cycle: heater " + std::to_string(heater) + " (field " +
          std::to_string(heater_pressure_field(heater)) +
          ") raised against the heater temperature limit (field 20): " + error.what());
    }
    // The comparison is strict. With a limit of 400 F, a saturation temperature of 409 F gives 399
    // and the trial is calculated; 410 F gives exactly 400 and it is not.
    return saturation - HEATER_TEMP_ALLOWANCE < plant.heater_temp_limit;
  }

  std::string error_report(const If97CycleError& error) const { return error.what(); }

  // Counts heaters out of service too.
  int heater_count(const If97Balance&) const { return HEATER_COUNT; }

 private:
  // Borrowed, not owned: the context must outlive the model and the search running on it.
  CalculationContext& context_;
};

}  // namespace

If97OptimizerResult optimize_extraction_pressures(If97Balance& plant, CalculationContext& context,
                                                  If97OptimizerObserver* observer) {
  If97SearchModel model(context);
  return optimizer_search::CoordinateSearch<If97SearchModel>(model, plant, observer).run();
}

If97OptimizerResult optimize_extraction_pressures(If97Balance& plant,
                                                  If97OptimizerObserver* observer) {
  CalculationContext context;
  return optimize_extraction_pressures(plant, context, observer);
}

If97Balance balance_at_kept_pressures(const If97Balance& plant, CalculationContext& context) {
  // The balance runs on the copy, so the caller's plant stays unchanged even when the calculation
  // throws.
  If97Balance kept = plant;
  run_heat_balance_if97(kept, context);
  return kept;
}

If97Balance balance_at_kept_pressures(const If97Balance& plant) {
  // Result reuse is switched off explicitly for this single balance.
  CalculationContext context(default_property_evaluation(), ResultReuse::off);
  return balance_at_kept_pressures(plant, context);
}

}  // namespace heatbal
