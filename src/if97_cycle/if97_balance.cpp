// The screen file's IF97 balance: the classic plant as a plant description, calculated by the
// general cycle, its numbers put into the state tables. Failures are named in the screen file's
// terms: its fields, states and sections.

#include "if97_cycle/if97_balance.hpp"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "heatbal/calculation_context.hpp"
#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/us_units.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "plant_cycle/cycle_solution.hpp"

namespace heatbal {

namespace {

using plant::CycleSolution;
using plant::CycleStepError;
using Step = CycleStepError::Step;

// State numbers of the cycle (see plant_model.hpp).
namespace state = heatbal::State;

// The highest field number doubles as the count, because fields are numbered from 1 and entry 0 is
// unused.
constexpr int FIELD_COUNT = TEMPERATURE_LIMIT;

// The feedwater leaving heater k (1..4): 15, 14, 13, 12.
constexpr int heater_outlet(int k) {
  return state::Feedwater + 1 - k;
}

// The drain state of closed heater k (1, 2, 4): 6, 7, 8.
constexpr int drain_state(int k) {
  // Heater 3 must not be passed: the formula would give 8, which is the drain of heater 4.
  return k == 4 ? state::Heater4Drain : state::Heater1Drain + k - 1;
}

std::string format_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Being noreturn, it lets the cases of the switch below end without a break.
[[noreturn]] void fail(const std::string& message) {
  throw If97CycleError("IF97 cycle: " + message);
}

std::string heater_subject(int k) {
  return "heater " + std::to_string(k) + " (field " + std::to_string(heater_pressure_field(k)) +
         ")";
}

std::string section_subject(int section) {
  // Subtracting 20 turns a section number into its extraction point: section 22 reads as
  // "extraction point 2".
  return "section " + std::to_string(section) + " (the expansion to " +
         (section == state::Exhaust ? std::string("the exhaust")
                                    : "extraction point " + std::to_string(section - 20)) +
         ")";
}

// The failure of a step of the cycle in the screen file's terms.
[[noreturn]] void fail_in_classic_terms(const CycleStepError& error, const If97Balance& b) {
  // The error counts heaters from 0 while the screen file counts from 1, so index 0 becomes heater
  // 1. A negative index means no heater: an expansion is then the one to the exhaust, and a liquid
  // state is the condensate.
  const int k = error.heater + 1;  // heater number
  const std::string& why = error.detail;
  switch (error.step) {
    case Step::condensate:
      fail("state 11 (condensate at the condenser pressure, field 9): " + why);
    case Step::heater_saturation:
    case Step::heater_balance:
      fail(heater_subject(k) + ": " + why);
    case Step::turbine_inlet:
      fail("state 20 (turbine inlet): " + why);
    case Step::boiler_outlet:
      fail("state 17 (boiler outlet): " + why);
    case Step::reheat_point:
      fail(
          "reheat (field 19 = 1) needs heater 2 (field 13): the reheater takes its steam at "
          "extraction point 2");
    case Step::hot_reheat:
      fail("the hot reheat: " + why);
    case Step::expansion:
      fail(section_subject(error.heater >= 0 ? state::extraction(k) : state::Exhaust) + ": " + why);
    case Step::drain:
      fail("state " + std::to_string(drain_state(k)) + " (drain): " + why);
    case Step::liquid:
      fail("state " + std::to_string(error.heater < 0 ? state::Condensate : heater_outlet(k)) +
           " (condensate or feedwater): " + why);
    case Step::blowdown:
      fail("state 16 (blowdown): " + why);
    case Step::blowdown_drum: {
      // A boiler outlet pressure of 3000 psia gives 3210 psia here, above the critical pressure of
      // about 3200 psia, so this failure can occur while the outlet itself is still below
      // critical.
      const double drum = 1.07 * b.state_pressure[state::BoilerOutlet];
      fail("field 4 (blowdown) needs a drum: the blowdown pressure " + format_number(drum) +
           " psia (1.07 times field 2) is above the critical pressure " +
           format_number(if97::psia_from_mpa(if97::CRITICAL_PRESSURE)) + " psia");
    }
    case Step::drum_liquid:
      fail("state 16 (blowdown at the drum pressure): " + why);
    case Step::flash:
      fail("the blowdown flash at heater 3: " + why);
    case Step::boiler_heat_input:
      fail("the boiler heat input (field 6, boiler efficiency): " + why);
    case Step::reheat_heat_input:
      fail("the reheat heat input (field 6, boiler efficiency): " + why);
    case Step::gross_heat_rate:
      fail("the gross heat rate (generator output): " + why);
    // A step without wording of its own still throws, with its detail alone, so that the function
    // keeps its promise not to return.
    default:
      fail(why);
  }
}

// The inputs as the screen file loads them.
void load_inputs(std::span<const float> field, If97Balance& b) {
  // Entry 0 counts towards the size: 20 fields need 21 entries, and a span of 20 is refused before
  // any field is read.
  if (field.size() <= FIELD_COUNT) {
    fail("the field values hold " + std::to_string(field.size()) + " entries, " +
         std::to_string(FIELD_COUNT + 1) + " needed");
  }
  // The values are kept as given because each recalculation rebuilds the plant description from
  // them. A NaN or infinity stops the loading here, where the field can still be named, instead of
  // surfacing later as a failed property call.
  for (int k = 1; k <= FIELD_COUNT; ++k) {
    if (!std::isfinite(field[k])) fail("field " + std::to_string(k) + " is not a finite number");
    b.field_value[static_cast<std::size_t>(k)] = field[k];
  }
  const plant::PlantDescription plant = plant::classic_plant_description(b.field_value);
  auto& p = b.state_pressure;
  auto& m = b.state_flow;
  b.state_temperature[state::BoilerOutlet] = plant.boiler.temperature;
  p[state::BoilerOutlet] = plant.boiler.pressure;
  m[state::BoilerOutlet] = plant.boiler.flow;
  // The blowdown is a fraction of the boiler flow: 0.01 of 500000 lb/h gives 5000 lb/h.
  m[state::Blowdown] = plant.boiler.blowdown * plant.boiler.flow;
  p[state::TurbineInlet] = plant.boiler.pressure - plant.throttle.pressure_drop;
  b.boiler_efficiency = plant.boiler.efficiency;
  b.turbine_efficiency = plant.turbine.efficiency;
  b.generator_efficiency = plant.generator.efficiency;
  p[state::Condenser] = *plant.condenser.pressure;
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    // The description holds the heaters from index 0 and the state tables hold them from entry 1,
    // hence the k - 1 here and in the loops below.
    const plant::Heater& heater = plant.heaters[static_cast<std::size_t>(k - 1)];
    p[k] = heater.pressure;
    b.leakoff_flow[k] = heater.leak_off * plant.boiler.flow;
  }
  m[state::LeakoffTotal] =
      b.leakoff_flow[1] + b.leakoff_flow[2] + b.leakoff_flow[3] + b.leakoff_flow[4];
  // Both stay plain field numbers: has_reheat() tests the flag for exactly 1, and the optimizer
  // reads a limit of 0 as no limit.
  b.reheat_flag = field[REHEAT];
  b.heater_temp_limit = field[TEMPERATURE_LIMIT];
}

// The classic plant at the balance's current heater pressures.
plant::PlantDescription plant_at_current_pressures(const If97Balance& b) {
  plant::PlantDescription plant = plant::classic_plant_description(b.field_value);
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    plant::Heater& heater = plant.heaters[static_cast<std::size_t>(k - 1)];
    // The optimizer changes these table entries between balances, so they must replace the
    // pressures that came from the fields. A pressure of exactly 0 takes the heater out of
    // service.
    heater.pressure = b.state_pressure[k];
    heater.in_service = heater.pressure != 0;
  }
  // This is a heater number counted from 1, not an index. The flash steam can go to heater 3 only
  // while that heater is in service.
  plant.boiler.flash_to_heater = b.has_heater(3) ? 3 : 0;
  return plant;
}

// The cycle's numbers in the state tables: the entries the screen file's balance computes.
void fill(const CycleSolution& s, If97Balance& b) {
  // Writes results over those of an earlier balance. Loaded inputs such as the boiler outlet
  // pressure and the efficiencies are left alone, so the same balance can be calculated again.
  auto& p = b.state_pressure;
  auto& t = b.state_temperature;
  auto& h = b.state_enthalpy;
  auto& m = b.state_flow;
  t[state::Condensate] = s.condensate_temperature;
  h[state::Condensate] = s.condensate_enthalpy;
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    const plant::HeaterSolution& heater = s.heaters[static_cast<std::size_t>(k - 1)];
    t[heater_outlet(k)] = heater.out_temperature;
    h[heater_outlet(k)] = heater.out_enthalpy;
    p[state::extraction(k)] = heater.extraction_pressure;
    m[k] = heater.extraction_flow;
    // load_inputs computed a leak-off for each heater from the fields, whether or not the heater
    // runs.
    if (!heater.in_service) b.leakoff_flow[k] = 0;
    // The open heater has no drain state of its own; without this test its number would address
    // the entry of heater 4.
    if (!heater.open) h[drain_state(k)] = heater.drain_enthalpy;
    const int e = state::extraction(k);
    // A negative index means that the turbine has no point for this heater. The zeros clear what
    // an earlier balance may have left, and they keep the index from being used below.
    if (heater.point < 0) {
      t[e] = 0;
      h[e] = 0;
      b.state_quality[e] = 0;
      b.section_enthalpy_drop[e] = 0;
      b.section_power[e] = 0;
    } else {
      const plant::TurbinePoint& point = s.points[static_cast<std::size_t>(heater.point)];
      t[e] = point.exit.temperature;
      h[e] = point.exit.enthalpy;
      // An exit without a quality counts as 1, here and at the exhaust.
      b.state_quality[e] = point.exit.quality.value_or(1.0);
      b.section_enthalpy_drop[e] = point.enthalpy_drop;
      b.section_power[e] = point.generator_power;
    }
    // The steam reaches the heater with the enthalpy it had at the extraction point. The copy has
    // to follow the branch above, which sets h[e] in both cases.
    h[k] = h[e];
  }
  // Must come after the loop, which writes the drain of heater 2.
  h[state::OpenHeaterDrains] = h[state::Heater2Drain];
  m[state::Feedwater] = s.feedwater_flow;
  t[state::TurbineInlet] = s.turbine_inlet.temperature;
  m[state::TurbineInlet] = s.turbine_inlet_flow;
  h[state::TurbineInlet] = s.turbine_inlet.enthalpy;
  // The exhaust is the last point of the expansion, behind the extraction points, so the list must
  // not be empty.
  const plant::TurbinePoint& exhaust = s.points.back();
  p[state::Exhaust] = exhaust.pressure;
  t[state::Exhaust] = exhaust.exit.temperature;
  h[state::Exhaust] = exhaust.exit.enthalpy;
  b.state_quality[state::Exhaust] = exhaust.exit.quality.value_or(1.0);
  b.section_enthalpy_drop[state::Exhaust] = exhaust.enthalpy_drop;
  b.section_power[state::Exhaust] = exhaust.generator_power;
  if (s.has_reheat) {
    b.hot_reheat_pressure = s.hot_reheat_pressure;
    b.hot_reheat_temperature = s.hot_reheat.temperature;
    b.hot_reheat_enthalpy = s.hot_reheat.enthalpy;
  } else {
    // Without reheat the values repeat the turbine inlet, so a reader finds a usable steam state
    // either way. The inlet temperature and enthalpy must already be written above; the pressure
    // comes from load_inputs.
    b.hot_reheat_pressure = p[state::TurbineInlet];
    b.hot_reheat_temperature = t[state::TurbineInlet];
    b.hot_reheat_enthalpy = h[state::TurbineInlet];
  }
  h[state::Blowdown] = s.blowdown_enthalpy;
  h[state::BoilerOutlet] = s.boiler_outlet.enthalpy;
  // Leak-off steam is taken at the boiler outlet state, so this line must follow the one that sets
  // it.
  h[state::Leakoff] = h[state::BoilerOutlet];
  b.flash_fraction = s.flash_fraction;
  b.blowdown_return_enthalpy = s.blowdown_return_enthalpy;
  m[state::Condenser] = s.exhaust_flow;
  b.generator_output = s.generator_output;
  b.boiler_heat_input = s.boiler_heat_input;
  b.reheat_heat_input = s.reheat_heat_input;
  b.gross_heat_rate = s.gross_heat_rate;
}

}  // namespace

// Loads only and does not calculate the cycle. The balance is written as the fields are read, so
// after a throw it may hold part of the new inputs.
void load_plant_inputs_if97(std::span<const float> field_value, If97Balance& balance) {
  try {
    load_inputs(field_value, balance);
  } catch (const plant::PlantCycleError& error) {
    // Changes the exception type, so that a caller handles a refused plant description like any
    // other failure of this balance.
    fail(error.what());
  }
}

void run_heat_balance_if97(If97Balance& b) {
  const plant::PlantDescription plant = plant_at_current_pressures(b);
  // Lives for this one balance, so nothing kept in it carries over to the next.
  CalculationContext context;
  try {
    // The cycle is solved completely before fill starts, so a failed step leaves the tables as
    // they were.
    fill(plant::solve_cycle(plant, context, false), b);
  } catch (const CycleStepError& error) {
    fail_in_classic_terms(error, b);
  }
}

// Starts from a balance whose tables and scalars are all zero. Loading must come first, since the
// calculation takes its pressures and field values from the balance.
If97Balance run_heat_balance_if97(std::span<const float> field_value) {
  If97Balance b;
  load_plant_inputs_if97(field_value, b);
  run_heat_balance_if97(b);
  return b;
}

}  // namespace heatbal
