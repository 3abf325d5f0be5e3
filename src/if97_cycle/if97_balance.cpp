// The IF97 heat balance: the steps of run_heat_balance in the same order, in double, with IF97
// properties. Comments name where a step differs from the fits' cycle.

#include "if97_cycle/if97_balance.hpp"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "heatbal/heat_balance.hpp"
#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/property_cache.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/if97/us_units.hpp"
#include "heatbal/plant_fields.hpp"
#include "if97_cycle/if97_expansion.hpp"
#include "if97_cycle/if97_result_range.hpp"

namespace heatbal {

namespace {

namespace us = if97::us;
// The property functions the cycle calls, through the context's kept results.
using Steam = if97::PropertyCache;

// State numbers of the cycle (see balance/plant_model.hpp).
namespace state {
constexpr int Condenser = 5;
constexpr int Heater1Drain = 6;
constexpr int Heater2Drain = 7;
constexpr int Heater4Drain = 8;
constexpr int OpenHeaterDrains = 9;
constexpr int Condensate = 11;
constexpr int Heater4Outlet = 12;
constexpr int Heater3Outlet = 13;
constexpr int Heater2Outlet = 14;
constexpr int Feedwater = 15;
constexpr int Blowdown = 16;
constexpr int BoilerOutlet = 17;
constexpr int LeakoffTotal = 18;
constexpr int Leakoff = 19;
constexpr int TurbineInlet = 20;
constexpr int Extraction2 = 22;
constexpr int Exhaust = 25;

constexpr int extraction(int k) {
  return TurbineInlet + k;
}
// The feedwater leaving heater k (1..4): 15, 14, 13, 12.
constexpr int heater_outlet(int k) {
  return Feedwater + 1 - k;
}
}  // namespace state

// Inches of mercury to psia.
constexpr double PSIA_PER_INCH_HG = 0.49115;
// A closed heater delivers its feedwater this far below its saturation temperature, and its
// drain leaves this far above the feedwater entering it [F].
constexpr double HEATER_TEMPERATURE_DIFFERENCE = 10;
// Extraction pressure at the turbine over heater shell pressure.
constexpr double EXTRACTION_PRESSURE_FACTOR = 1.075;
// Reheater outlet pressure over the pressure of extraction point 2.
constexpr double REHEAT_PRESSURE_FACTOR = 0.9;
// The blowdown leaves the boiler drum as saturated liquid at this multiple of the outlet
// pressure.
constexpr double BLOWDOWN_PRESSURE_FACTOR = 1.07;
// Btu per kWh.
constexpr double BTU_PER_KWH = 3413;

constexpr double CRITICAL_PRESSURE_PSIA = if97::psia_from_mpa(if97::CRITICAL_PRESSURE);

std::string format_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

[[noreturn]] void fail(const std::string& message) {
  throw If97CycleError("IF97 cycle: " + message);
}

// The part of the cycle a step works on, put into words only when the step fails.
struct Subject {
  enum class Kind { state, heater, section, text };
  Kind kind;
  int number;
  const char* meaning;

  static Subject state(int number, const char* meaning) { return {Kind::state, number, meaning}; }
  static Subject heater(int k) { return {Kind::heater, k, ""}; }
  static Subject section(int number) { return {Kind::section, number, ""}; }
  static Subject text(const char* words) { return {Kind::text, 0, words}; }

  std::string name() const {
    const std::string n = std::to_string(number);
    switch (kind) {
      case Kind::state:
        return "state " + n + " (" + meaning + ")";
      case Kind::heater:
        return "heater " + n + " (field " + std::to_string(heater_pressure_field(number)) + ")";
      case Kind::section:
        return "section " + n + " (the expansion to " +
               (number == state::Exhaust ? std::string("the exhaust")
                                         : "extraction point " + std::to_string(number - 20)) +
               ")";
      case Kind::text:
        break;
    }
    return meaning;
  }
};

// A property evaluation for one part of the cycle; an IF97 error names it.
template <typename Evaluation>
auto for_subject(const Subject& subject, Evaluation evaluation) {
  try {
    return evaluation();
  } catch (const if97::Error& error) {
    fail(subject.name() + ": " + error.what());
  }
}

// dividend / divisor for one step; a zero divisor or a result out of the double range names it.
double divide(double dividend, double divisor, const Subject& subject) {
  if (divisor == 0) fail(subject.name() + ": division by zero");
  const double quotient = dividend / divisor;
  if (!std::isfinite(quotient)) fail(subject.name() + ": the result is not a finite number");
  return quotient;
}

double saturation_temperature(Steam& steam, double pressure, const Subject& subject) {
  return for_subject(subject, [&] { return steam.saturation_temperature(pressure); });
}

// The enthalpy of a liquid state at t: saturated liquid at t (the model has no pumps, so no
// state is compressed beyond saturation).
double liquid_enthalpy(Steam& steam, double temperature, const Subject& subject) {
  return for_subject(subject, [&] { return steam.saturated_liquid_enthalpy(temperature); });
}

double steam_enthalpy(Steam& steam, double pressure, double temperature, const Subject& subject) {
  return for_subject(subject, [&] { return steam.enthalpy_pt(pressure, temperature); });
}

// Load: the plant inputs from the field values, as load_plant_inputs fills them.
void load_inputs(Steam& steam, std::span<const float> field, If97Balance& b) {
  if (field.size() <= PLANT_FIELD_COUNT) {
    fail("the field values hold " + std::to_string(field.size()) + " entries, " +
         std::to_string(PLANT_FIELD_COUNT + 1) + " needed");
  }
  for (int k = 1; k <= PLANT_FIELD_COUNT; ++k) {
    if (!std::isfinite(field[k])) fail("field " + std::to_string(k) + " is not a finite number");
  }
  auto& p = b.state_pressure;
  auto& t = b.state_temperature;
  auto& m = b.state_flow;
  t[state::BoilerOutlet] = field[BOILER_TEMPERATURE];
  p[state::BoilerOutlet] = field[BOILER_PRESSURE];
  m[state::BoilerOutlet] = field[MAIN_STEAM_FLOW];
  m[state::Blowdown] = double(field[PlantField::BLOWDOWN]) * m[state::BoilerOutlet];
  p[state::TurbineInlet] = double(field[BOILER_PRESSURE]) - field[PRESSURE_DROP];
  b.boiler_efficiency = field[BOILER_EFFICIENCY];
  b.turbine_efficiency = field[TURBINE_EFFICIENCY];
  b.generator_efficiency = field[GENERATOR_EFFICIENCY];
  p[state::Condenser] = field[CONDENSER_PRESSURE] * PSIA_PER_INCH_HG;
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    p[k] = field[heater_pressure_field(k)];
    b.leakoff_flow[k] = double(field[heater_leakoff_field(k)]) * m[state::BoilerOutlet];
  }
  // The condensate leaves the condenser as saturated liquid.
  t[state::Condensate] = saturation_temperature(
      steam, p[state::Condenser],
      Subject::state(state::Condensate, "condensate at the condenser pressure, field 9"));
  m[state::LeakoffTotal] =
      b.leakoff_flow[1] + b.leakoff_flow[2] + b.leakoff_flow[3] + b.leakoff_flow[4];
  b.reheat_flag = field[REHEAT];
  b.heater_temp_limit = field[TEMPERATURE_LIMIT];
}

// Step 1: feedwater temperatures leaving each heater, from the condenser upward; the open
// heater (3) delivers saturated water, the closed ones 10 F below saturation.
void feedwater_temperatures(Steam& steam, If97Balance& b) {
  auto& t = b.state_temperature;
  for (int k = HEATER_COUNT; k >= 1; --k) {
    const int outlet = state::heater_outlet(k);
    if (!b.has_heater(k)) {
      t[outlet] = t[outlet - 1];
      continue;
    }
    const double saturation =
        saturation_temperature(steam, b.state_pressure[k], Subject::heater(k));
    t[outlet] = k == 3 ? saturation : saturation - HEATER_TEMPERATURE_DIFFERENCE;
  }
}

// Step 2: feedwater flow and the turbine inlet state (at the boiler outlet temperature).
void turbine_inlet(Steam& steam, If97Balance& b) {
  auto& m = b.state_flow;
  m[state::Feedwater] = m[state::Blowdown] + m[state::BoilerOutlet];
  b.state_temperature[state::TurbineInlet] = b.state_temperature[state::BoilerOutlet];
  m[state::TurbineInlet] = m[state::BoilerOutlet] - m[state::LeakoffTotal];
  b.state_enthalpy[state::TurbineInlet] = steam_enthalpy(
      steam, b.state_pressure[state::TurbineInlet], b.state_temperature[state::TurbineInlet],
      Subject::state(state::TurbineInlet, "turbine inlet"));
}

// Step 3: extraction pressures at the turbine (0 for an absent heater) and the exhaust.
void extraction_pressures(If97Balance& b) {
  auto& p = b.state_pressure;
  for (int k = 1; k <= HEATER_COUNT; ++k)
    p[state::extraction(k)] = EXTRACTION_PRESSURE_FACTOR * p[k];
  p[state::Exhaust] = p[state::Condenser];
}

// Step 4: inlet of the second expansion line, the reheater outlet or the turbine inlet.
void second_line_inlet(Steam& steam, If97Balance& b) {
  if (!b.has_reheat()) {
    b.hot_reheat_pressure = b.state_pressure[state::TurbineInlet];
    b.hot_reheat_temperature = b.state_temperature[state::TurbineInlet];
    b.hot_reheat_enthalpy = b.state_enthalpy[state::TurbineInlet];
    return;
  }
  if (!b.has_heater(2)) {
    fail(
        "reheat (field 19 = 1) needs heater 2 (field 13): the reheater takes its steam at "
        "extraction point 2");
  }
  b.hot_reheat_pressure = REHEAT_PRESSURE_FACTOR * b.state_pressure[state::Extraction2];
  b.hot_reheat_temperature = b.state_temperature[state::TurbineInlet];
  b.hot_reheat_enthalpy = steam_enthalpy(steam, b.hot_reheat_pressure, b.hot_reheat_temperature,
                                         Subject::text("the hot reheat"));
}

// Steps 5 and 7: expands one line from its inlet to the existing points first..last. An absent
// point gets zeros and leaves cumulative_drop alone, so the next point's section spans both.
void expand_line(Steam& steam, If97Balance& b, int first, int last, const If97LineInlet& inlet,
                 double& cumulative_drop) {
  for (int i = first; i <= last; ++i) {
    if (b.state_pressure[i] == 0) {
      b.state_temperature[i] = 0;
      b.state_enthalpy[i] = 0;
      b.state_quality[i] = 0;
      b.section_enthalpy_drop[i] = 0;
      continue;
    }
    const If97SectionExit exit = for_subject(Subject::section(i), [&] {
      return if97_expand(steam, inlet, b.state_pressure[i], b.turbine_efficiency);
    });
    b.state_temperature[i] = exit.temperature;
    b.state_enthalpy[i] = exit.enthalpy;
    b.state_quality[i] = exit.quality;
    b.section_enthalpy_drop[i] = inlet.enthalpy - exit.enthalpy - cumulative_drop;
    cumulative_drop = inlet.enthalpy - exit.enthalpy;
  }
}

// Steps 5 to 8: both expansion lines and the extraction steam at the heaters. With reheat the
// second line starts afresh from the hot reheat; without, the first line simply continues.
void expansion_lines(Steam& steam, If97Balance& b) {
  const If97LineInlet first_inlet =
      for_subject(Subject::state(state::TurbineInlet, "turbine inlet"), [&] {
        return if97_line_inlet(steam, b.state_pressure[state::TurbineInlet],
                               b.state_temperature[state::TurbineInlet]);
      });
  double cumulative_drop = 0;
  expand_line(steam, b, state::extraction(1), state::extraction(2), first_inlet, cumulative_drop);
  If97LineInlet second_inlet = first_inlet;
  if (b.has_reheat()) {
    cumulative_drop = 0;
    second_inlet = for_subject(Subject::text("the hot reheat"), [&] {
      return if97_line_inlet(steam, b.hot_reheat_pressure, b.hot_reheat_temperature);
    });
  }
  expand_line(steam, b, state::extraction(3), state::Exhaust, second_inlet, cumulative_drop);
  for (int k = 1; k <= HEATER_COUNT; ++k)
    b.state_enthalpy[k] = b.state_enthalpy[state::extraction(k)];
}

// The blowdown leaves a drum at 1.07 times the boiler outlet pressure; at or above the
// critical pressure there is no drum and no saturated blowdown.
double blowdown_pressure(const If97Balance& b) {
  return BLOWDOWN_PRESSURE_FACTOR * b.state_pressure[state::BoilerOutlet];
}

bool blowdown_is_saturated(const If97Balance& b) {
  return blowdown_pressure(b) < CRITICAL_PRESSURE_PSIA;
}

// Step 9: drains, condensate, feedwater, blowdown and main steam; whether or not heaters exist.
// The drain of a closed heater leaves 10 F above the feedwater entering it, as liquid.
void liquid_and_steam_enthalpies(Steam& steam, If97Balance& b) {
  const auto& t = b.state_temperature;
  auto& h = b.state_enthalpy;
  const auto drain = [&](int state, double feedwater_in) {
    return liquid_enthalpy(steam, feedwater_in + HEATER_TEMPERATURE_DIFFERENCE,
                           Subject::state(state, "drain"));
  };
  h[state::Heater1Drain] = drain(state::Heater1Drain, t[state::Heater2Outlet]);
  h[state::Heater2Drain] = drain(state::Heater2Drain, t[state::Heater3Outlet]);
  h[state::Heater4Drain] = drain(state::Heater4Drain, t[state::Condensate]);
  // The drains of heaters 1 and 2 enter heater 3 at the drain temperature of heater 2.
  h[state::OpenHeaterDrains] = h[state::Heater2Drain];
  for (int k = state::Condensate; k <= state::Feedwater; ++k) {
    h[k] = liquid_enthalpy(steam, t[k], Subject::state(k, "condensate or feedwater"));
  }
  if (blowdown_is_saturated(b)) {
    h[state::Blowdown] = for_subject(Subject::state(state::Blowdown, "blowdown"), [&] {
      return steam.saturation_at_pressure(b.state_pressure[state::BoilerOutlet]).hf;
    });
  } else if (b.state_flow[state::Blowdown] != 0) {
    fail("field 4 (blowdown) needs a drum: the blowdown pressure " +
         format_number(blowdown_pressure(b)) +
         " psia (1.07 times field 2) is above the critical pressure " +
         format_number(CRITICAL_PRESSURE_PSIA) + " psia");
  } else {
    h[state::Blowdown] = 0;
  }
  h[state::BoilerOutlet] =
      steam_enthalpy(steam, b.state_pressure[state::BoilerOutlet], t[state::BoilerOutlet],
                     Subject::state(state::BoilerOutlet, "boiler outlet"));
  h[state::Leakoff] = h[state::BoilerOutlet];
}

// A heater that does not exist draws no extraction steam and takes no leak-off. Its leak-off
// was drawn from the main steam on loading all the same and is not returned anywhere.
bool shut_off_if_absent(If97Balance& b, int k) {
  if (b.has_heater(k)) return false;
  b.state_flow[k] = 0;
  b.leakoff_flow[k] = 0;
  return true;
}

// Step 10: heater 1, closed; extraction steam and leak-off condense to the drain h(6).
void heater_1(If97Balance& b) {
  if (shut_off_if_absent(b, 1)) return;
  const auto& h = b.state_enthalpy;
  auto& m = b.state_flow;
  const auto& leakoff = b.leakoff_flow;
  m[1] = divide(m[state::Feedwater] * (h[state::Feedwater] - h[state::Heater2Outlet]) -
                    leakoff[1] * (h[state::Leakoff] - h[state::Heater1Drain]),
                h[1] - h[state::Heater1Drain], Subject::heater(1));
}

// Step 11: heater 2, closed; the whole condensate of heater 1 cascades in.
void heater_2(If97Balance& b) {
  if (shut_off_if_absent(b, 2)) return;
  const auto& h = b.state_enthalpy;
  auto& m = b.state_flow;
  const auto& leakoff = b.leakoff_flow;
  m[2] = divide(m[state::Feedwater] * (h[state::Heater2Outlet] - h[state::Heater3Outlet]) -
                    (m[1] + leakoff[1]) * (h[state::Heater1Drain] - h[state::Heater2Drain]) -
                    leakoff[2] * (h[state::Leakoff] - h[state::Heater2Drain]),
                h[2] - h[state::Heater2Drain], Subject::heater(2));
}

// Step 12: heater 3, open; it mixes the condensate from heater 4, the drains of heaters 1 and
// 2, its leak-off, the flash steam of the blowdown and its extraction steam. Without a
// saturated blowdown (then there is none) the flash terms are left out.
void heater_3(Steam& steam, If97Balance& b) {
  const bool saturated_blowdown = blowdown_is_saturated(b);
  const auto blowdown_liquid = [&] {
    return for_subject(Subject::state(state::Blowdown, "blowdown at the drum pressure"),
                       [&] { return steam.saturation_at_pressure(blowdown_pressure(b)).hf; });
  };
  if (shut_off_if_absent(b, 3)) {
    b.flash_fraction = 0;
    if (saturated_blowdown) b.blowdown_return_enthalpy = blowdown_liquid();
    return;
  }
  const auto& h = b.state_enthalpy;
  auto& m = b.state_flow;
  const auto& leakoff = b.leakoff_flow;
  const us::Saturation shell = for_subject(
      Subject::heater(3), [&] { return steam.saturation_at_pressure(b.state_pressure[3]); });
  double flash_steam_heat = 0;  // (shell vapour - h12) x flash fraction x blowdown flow
  if (saturated_blowdown) {
    b.blowdown_return_enthalpy = shell.hf;
    b.flash_fraction = divide(blowdown_liquid() - shell.hf, shell.hg - shell.hf,
                              Subject::text("the blowdown flash at heater 3"));
    flash_steam_heat = (shell.hg - h[state::Heater4Outlet]) * b.flash_fraction * m[state::Blowdown];
  } else {
    b.flash_fraction = 0;
  }
  m[3] = divide(m[state::Feedwater] * (h[state::Heater3Outlet] - h[state::Heater4Outlet]) -
                    (m[1] + m[2] + leakoff[1] + leakoff[2]) *
                        (h[state::OpenHeaterDrains] - h[state::Heater4Outlet]) -
                    leakoff[3] * (h[state::Leakoff] - h[state::Heater4Outlet]) - flash_steam_heat,
                h[3] - h[state::Heater4Outlet], Subject::heater(3));
}

// Step 13: heater 4, closed; extraction steam, leak-off and the remaining blowdown liquid
// heat the condensate and leave as the drain h(8) to the condenser.
void heater_4(If97Balance& b) {
  if (shut_off_if_absent(b, 4)) return;
  const auto& h = b.state_enthalpy;
  auto& m = b.state_flow;
  const auto& leakoff = b.leakoff_flow;
  const double flash = b.flash_fraction;
  const double condensate = m[state::Feedwater] - m[1] - m[2] - m[3] - leakoff[1] - leakoff[2] -
                            leakoff[3] - flash * m[state::Blowdown];
  const double blowdown_liquid_heat =
      b.blowdown_return_enthalpy
          ? (1 - flash) * (*b.blowdown_return_enthalpy - h[state::Heater4Drain]) *
                m[state::Blowdown]
          : 0;
  m[4] =
      divide(condensate * (h[state::Heater4Outlet] - h[state::Condensate]) -
                 leakoff[4] * (h[state::Leakoff] - h[state::Heater4Drain]) - blowdown_liquid_heat,
             h[4] - h[state::Heater4Drain], Subject::heater(4));
}

// Steps 14 to 16: exhaust flow, the output of each section and the generator output.
void section_outputs(If97Balance& b) {
  auto& m = b.state_flow;
  m[state::Condenser] = m[state::TurbineInlet] - m[1] - m[2] - m[3] - m[4];
  double upstream_extraction_flow = 0;
  double power_sum = 0;
  for (int i = FIRST_SECTION; i <= LAST_SECTION; ++i) {
    b.section_power[i] = (m[state::TurbineInlet] - upstream_extraction_flow) *
                         b.section_enthalpy_drop[i] * b.generator_efficiency / BTU_PER_KWH;
    upstream_extraction_flow += m[i - state::TurbineInlet];
    power_sum += b.section_power[i];
  }
  b.generator_output = power_sum;
}

// Steps 17 to 19: heat supplied in boiler and reheater, and the gross heat rate.
void heat_rate(If97Balance& b) {
  const auto& h = b.state_enthalpy;
  const auto& m = b.state_flow;
  // The whole feedwater flow is heated to saturated liquid, the main steam from there on;
  // without a saturated blowdown (then there is none) the feedwater is the main steam.
  const double absorbed =
      b.has_blowdown_enthalpies()
          ? m[state::Feedwater] * (h[state::Blowdown] - h[state::Feedwater]) +
                m[state::BoilerOutlet] * (h[state::BoilerOutlet] - h[state::Blowdown])
          : m[state::BoilerOutlet] * (h[state::BoilerOutlet] - h[state::Feedwater]);
  b.boiler_heat_input = divide(absorbed, b.boiler_efficiency,
                               Subject::text("the boiler heat input (field 6, boiler efficiency)"));
  if (b.has_reheat()) {
    // The steam entering the reheater is that of extraction point 2.
    b.reheat_heat_input = divide(
        (m[state::TurbineInlet] - m[1] - m[2]) * (b.hot_reheat_enthalpy - h[state::Extraction2]),
        b.boiler_efficiency, Subject::text("the reheat heat input (field 6, boiler efficiency)"));
  } else {
    b.reheat_heat_input = 0;
  }
  b.gross_heat_rate = divide(b.boiler_heat_input + b.reheat_heat_input, b.generator_output,
                             Subject::text("the gross heat rate (generator output)"));
}

}  // namespace

void load_plant_inputs_if97(std::span<const float> field_value, If97Balance& balance,
                            CalculationContext& context) {
  load_inputs(context.if97_properties(), field_value, balance);
}

namespace {
// A single calculation without a context of the caller's keeps nothing: there is nothing to
// reuse its results for.
CalculationContext single_use_context() {
  return CalculationContext(default_property_evaluation(), ResultReuse::off);
}
}  // namespace

void load_plant_inputs_if97(std::span<const float> field_value, If97Balance& balance) {
  CalculationContext context = single_use_context();
  load_plant_inputs_if97(field_value, balance, context);
}

void run_heat_balance_if97(If97Balance& b, CalculationContext& context) {
  Steam& steam = context.if97_properties();
  // Whether the blowdown has enthalpies follows from this calculation alone.
  b.blowdown_return_enthalpy.reset();
  feedwater_temperatures(steam, b);
  turbine_inlet(steam, b);
  extraction_pressures(b);
  second_line_inlet(steam, b);
  expansion_lines(steam, b);
  liquid_and_steam_enthalpies(steam, b);
  heater_1(b);
  heater_2(b);
  heater_3(steam, b);
  heater_4(b);
  section_outputs(b);
  heat_rate(b);
  if (const std::optional<std::string> cause = if97_result_out_of_range(b)) {
    fail(*cause + ": a result must be a finite number within single precision (magnitude at most " +
         format_number(FLT_MAX) + ")");
  }
}

void run_heat_balance_if97(If97Balance& b) {
  CalculationContext context = single_use_context();
  run_heat_balance_if97(b, context);
}

If97Balance run_heat_balance_if97(std::span<const float> field_value, CalculationContext& context) {
  If97Balance b;
  load_inputs(context.if97_properties(), field_value, b);
  run_heat_balance_if97(b, context);
  return b;
}

If97Balance run_heat_balance_if97(std::span<const float> field_value) {
  CalculationContext context = single_use_context();
  return run_heat_balance_if97(field_value, context);
}

}  // namespace heatbal
