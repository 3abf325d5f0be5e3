#include <cstdint>
#include <string>

#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "optimizer/coordinate_search.hpp"
#include "steam/extended_math.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {
namespace {

// A raised heater must stay this far below the temperature limit [F].
constexpr float HEATER_TEMP_ALLOWANCE = 10;

// Operation codes of the optimizer's run-time errors: a trial pressure beyond the single range.
constexpr std::uint16_t OP_RAISE_PRESSURE = 0x0001;
constexpr std::uint16_t OP_LOWER_PRESSURE = 0x0002;

// The fits' balance for the search: single-precision values, steps and limit worked out in
// extended precision as the heat balance's own arithmetic is.
class FitsSearchModel {
 public:
  using Balance = PlantModel;
  using Error = RunTimeError;

  explicit FitsSearchModel(CalculationContext& context) : context_(context) {}

  void recalculate(PlantModel& plant) { run_heat_balance(plant, context_); }

  float raised_pressure(float pressure) const {
    return store(lit(pressure) * lit(PRESSURE_STEP_FACTOR), {Module::report, OP_RAISE_PRESSURE});
  }

  float lowered_pressure(float pressure) const {
    return store(lit(pressure) / lit(PRESSURE_STEP_FACTOR), {Module::report, OP_LOWER_PRESSURE});
  }

  // A raised trial is calculated only while its saturation temperature less the allowance is
  // below the limit; a limit of 0 means none.
  bool raise_within_limit(const PlantModel& plant, int heater) {
    if (plant.heater_temp_limit == 0) return true;
    const float trial_sat_temp = sat_temp(plant.state_pressure[heater], context_.evaluation());
    return lit(trial_sat_temp) - lit(HEATER_TEMP_ALLOWANCE) < lit(plant.heater_temp_limit);
  }

  std::string error_report(const RunTimeError& error) const { return error.report_line(); }

  int heater_count(const PlantModel&) const { return HEATER_COUNT; }

 private:
  CalculationContext& context_;
};

}  // namespace

PlantModel balance_at_kept_pressures(const PlantModel& plant, CalculationContext& context) {
  PlantModel kept = plant;
  run_heat_balance(kept, context);
  return kept;
}

OptimizerResult optimize_extraction_pressures(PlantModel& plant, CalculationContext& context,
                                              OptimizerObserver* observer) {
  FitsSearchModel model(context);
  return optimizer_search::CoordinateSearch<FitsSearchModel>(model, plant, observer).run();
}

}  // namespace heatbal
