/*
 * Flattens one plant's first balance and optimizer search into a sequence of 64-bit words plus a
 * string of messages, so that two runs can be compared exactly. plant_outcome records the first
 * balance, then hands the search a Recorder that appends to the same outcome as trials and passes
 * are reported, and finally appends the result. Position alone identifies a word, so both runs
 * must go through this same order of appends.
 */
#include "plant_outcome.hpp"

#include <bit>

#include "if97_cycle/if97_balance.hpp"
#include "if97_cycle/if97_optimizer.hpp"

namespace heatbal::if97_reuse_check {
namespace {

void add(PlantOutcome& outcome, double value) {
  // Comparing bits is stricter than comparing doubles: 0.0 and -0.0 differ, while a NaN matches
  // another with the same bits.
  outcome.bits.push_back(std::bit_cast<std::uint64_t>(value));
}

void add_balance(PlantOutcome& outcome, const If97Balance& b) {
  ++outcome.balances;
  // The list holds pointers so that the tables are not copied, and it compiles only while all of
  // them have the same type.
  for (const auto* table :
       {&b.state_pressure, &b.state_temperature, &b.state_enthalpy, &b.state_flow, &b.state_quality,
        &b.section_enthalpy_drop, &b.section_power}) {
    for (const double value : *table) add(outcome, value);
  }
  for (const double value : b.leakoff_flow) add(outcome, value);
  for (const double value :
       {b.boiler_efficiency, b.turbine_efficiency, b.generator_efficiency, b.reheat_flag,
        b.heater_temp_limit, b.hot_reheat_pressure, b.hot_reheat_temperature, b.hot_reheat_enthalpy,
        b.flash_fraction, b.generator_output, b.boiler_heat_input, b.reheat_heat_input,
        b.gross_heat_rate}) {
    add(outcome, value);
  }
  // An absent enthalpy gives the single word 0; a present one gives 1 followed by its bits.
  outcome.bits.push_back(b.blowdown_return_enthalpy.has_value());
  if (b.blowdown_return_enthalpy) add(outcome, *b.blowdown_return_enthalpy);
}

// Records every trial and pass of the search.
class Recorder : public If97OptimizerObserver {
 public:
  explicit Recorder(PlantOutcome& outcome) : outcome_(outcome) {}

  void on_trial(const If97OptimizerTrial& trial) override {
    outcome_.bits.push_back(static_cast<std::uint64_t>(trial.pass));
    outcome_.bits.push_back(static_cast<std::uint64_t>(trial.heater));
    outcome_.bits.push_back(static_cast<std::uint64_t>(trial.direction));
    add(outcome_, trial.pressure);
    outcome_.bits.push_back(trial.heat_rate.has_value());
    if (trial.heat_rate) add(outcome_, *trial.heat_rate);
    outcome_.bits.push_back(trial.improved);
    outcome_.bits.push_back(trial.failed);
    // A failed trial adds its message but leaves outcome.failed alone, since that flag is set only
    // when an error ends the first balance or the search.
    if (trial.failed) outcome_.messages += trial.error_report + '\n';
    if (trial.balance) add_balance(outcome_, *trial.balance);
  }

  void on_pass(const If97OptimizerPass& pass) override {
    outcome_.bits.push_back(static_cast<std::uint64_t>(pass.number));
    add(outcome_, pass.heat_rate);
    add_balance(outcome_, *pass.kept_balance);
  }

 private:
  PlantOutcome& outcome_;
};

}  // namespace

PlantOutcome plant_outcome(const FieldValues& fields, CalculationContext& context) {
  PlantOutcome outcome;
  If97Balance plant;
  try {
    plant = run_heat_balance_if97(fields, context);
  } catch (const If97CycleError& error) {
    // Without a first balance there is nothing to search from, so the outcome returns with the
    // message, no words and a balance count of zero.
    outcome.messages += std::string(error.what()) + '\n';
    outcome.failed = true;
    return outcome;
  }
  add_balance(outcome, plant);
  Recorder recorder(outcome);
  try {
    const If97OptimizerResult result = optimize_extraction_pressures(plant, context, &recorder);
    outcome.bits.push_back(static_cast<std::uint64_t>(result.passes));
    outcome.bits.push_back(result.settled);
    outcome.bits.push_back(static_cast<std::uint64_t>(result.trial_balances));
    for (const double heat_rate : result.pass_heat_rate) add(outcome, heat_rate);
    add_balance(outcome, result.final_balance);
    add_balance(outcome, plant);  // the plant as the search leaves it
  } catch (const If97CycleError& error) {
    // Words and messages recorded before the search threw are kept, so two failing runs must also
    // agree on everything up to the error.
    outcome.messages += std::string(error.what()) + '\n';
    outcome.failed = true;
  }
  return outcome;
}

}  // namespace heatbal::if97_reuse_check
