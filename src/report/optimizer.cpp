#include "report/optimizer.hpp"

#include <cstdint>

#include "balance/heat_balance.hpp"
#include "report/results_report.hpp"
#include "steam/extended_math.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {
namespace {

constexpr const char* OPTIMIZING_MESSAGE = "Optimizing...Wait";
constexpr const char* COMPLETED_MESSAGE = "Optimize completed-press any key to continue";
// The pass table has room for PASS_TABLE_SIZE passes; the message names the last of them.
static_assert(PASS_TABLE_SIZE == 10);
constexpr const char* PASS_LIMIT_MESSAGE = "Pass limit reached - search stopped at pass 10";

// A raised heater must stay this far below the temperature limit [F].
constexpr float HEATER_TEMP_ALLOWANCE = 10;

// Operation codes of the optimizer's run-time errors: a trial pressure beyond the single range.
constexpr std::uint16_t OP_RAISE_PRESSURE = 0x0001;
constexpr std::uint16_t OP_LOWER_PRESSURE = 0x0002;

float raised_pressure(float pressure) {
  return store(lit(pressure) * lit(PRESSURE_STEP_FACTOR), {Module::report, OP_RAISE_PRESSURE});
}

float lowered_pressure(float pressure) {
  return store(lit(pressure) / lit(PRESSURE_STEP_FACTOR), {Module::report, OP_LOWER_PRESSURE});
}

void run_trial(PlantModel& plant, OptimizerState& optimizer) {
  run_heat_balance(plant);
  ++optimizer.trial_balances;
}

// A raised trial is calculated only while its saturation temperature less the allowance is
// below the limit; a limit of 0 means none.
bool raise_within_limit(const PlantModel& plant, OptimizerState& optimizer, int heater) {
  if (plant.heater_temp_limit == 0) return true;
  optimizer.trial_sat_temp = sat_temp(plant.state_pressure[heater]);
  return lit(optimizer.trial_sat_temp) - lit(HEATER_TEMP_ALLOWANCE) < lit(plant.heater_temp_limit);
}

// Keeps the heater's pressure and heat rate from before the last trial.
void restore_saved(PlantModel& plant, const OptimizerState& optimizer, int heater) {
  plant.state_pressure[heater] = optimizer.saved_pressure[heater];
  plant.gross_heat_rate = optimizer.saved_heat_rate;
}

// Raises the heater's pressure step by step while the heat rate falls; if not even the first
// raise helped, lowers it step by step from where raising left it.
void vary_heater(PlantModel& plant, OptimizerState& optimizer, int heater) {
  float& pressure = plant.state_pressure[heater];

  optimizer.raise_steps = 0;
  for (;;) {
    optimizer.raise_steps += 1;
    optimizer.saved_heat_rate = plant.gross_heat_rate;
    optimizer.saved_pressure[heater] = pressure;
    pressure = raised_pressure(optimizer.saved_pressure[heater]);
    if (!raise_within_limit(plant, optimizer, heater)) {
      pressure = optimizer.saved_pressure[heater];
      break;
    }
    run_trial(plant, optimizer);
    if (!(plant.gross_heat_rate < optimizer.saved_heat_rate)) break;
  }
  if (optimizer.raise_steps > 1) {
    restore_saved(plant, optimizer, heater);
    return;
  }

  // The rejected raise (if it was calculated) stays as the base: the first lowering step
  // comes back to about the starting pressure.
  for (;;) {
    optimizer.saved_heat_rate = plant.gross_heat_rate;
    optimizer.saved_pressure[heater] = pressure;
    pressure = lowered_pressure(optimizer.saved_pressure[heater]);
    run_trial(plant, optimizer);
    if (!(plant.gross_heat_rate < optimizer.saved_heat_rate)) {
      restore_saved(plant, optimizer, heater);
      return;
    }
  }
}

// One pass over the heaters in service, heater 1 first.
void run_pass(PlantModel& plant, OptimizerState& optimizer) {
  for (optimizer.heater_index = 1; optimizer.heater_index <= HEATER_COUNT;
       optimizer.heater_index += 1) {
    const int heater = static_cast<int>(optimizer.heater_index);
    if (plant.state_pressure[heater] == 0) continue;
    vary_heater(plant, optimizer, heater);
  }
}

}  // namespace

PlantModel balance_at_kept_pressures(const PlantModel& plant) {
  PlantModel kept = plant;
  run_heat_balance(kept);
  return kept;
}

void optimize_extraction_pressures(Console& console, PlantModel& plant, OptimizerState& optimizer) {
  console.write_text(OPTIMIZING_MESSAGE, true);
  plant.optimizer_active = 1;
  optimizer.optimizer_pass = 0;
  optimizer.settled = true;
  optimizer.trial_balances = 0;

  // A pass has settled when it ends with exactly the heat rate of the pass before; entry 0 of
  // the table is never written, so every search runs at least two passes.
  for (;;) {
    optimizer.optimizer_pass += 1;
    run_pass(plant, optimizer);
    const int pass = static_cast<int>(optimizer.optimizer_pass);
    optimizer.pass_heat_rate[pass] = plant.gross_heat_rate;
    // The tables hold the last trial, often a rejected one; the report shows the kept state.
    show_results_report(console, balance_at_kept_pressures(plant), optimizer);
    if (optimizer.pass_heat_rate[pass - 1] == optimizer.pass_heat_rate[pass]) break;
    if (pass == PASS_TABLE_SIZE) {
      optimizer.settled = false;
      break;
    }
  }

  if (!optimizer.settled) console.write_text(PASS_LIMIT_MESSAGE, true);
  console.write_text(COMPLETED_MESSAGE, true);
  console.wait_key();

  plant.optimizer_active = 0;
  show_results_report(console, balance_at_kept_pressures(plant), optimizer);
}

}  // namespace heatbal
