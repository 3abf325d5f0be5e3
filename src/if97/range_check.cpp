// Range checks and their messages.

#include "range_check.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/us_units.hpp"
#include "saturation_line.hpp"

namespace heatbal::if97::detail {

namespace {

// Six significant digits, with trailing zeros dropped by %g: 100.0 becomes "100" and 1073.15 stays
// "1073.15".
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// The return after the switch is reached only by a value that is none of the enumerators.
const char* unit_name(Quantity quantity, Units units) {
  const bool si = units == Units::si;
  switch (quantity) {
    case Quantity::pressure:
      return si ? "MPa" : "psia";
    case Quantity::temperature:
      return si ? "K" : "F";
    case Quantity::enthalpy:
      return si ? "kJ/kg" : "Btu/lb";
    case Quantity::entropy:
      return si ? "kJ/(kg K)" : "Btu/(lb R)";
  }
  return "";
}

// Values and limits both pass through this one conversion, so a comparison made after it is
// between like numbers.
double in_units(Quantity quantity, double si_value, Units units) {
  if (units == Units::si) return si_value;
  switch (quantity) {
    case Quantity::pressure:
      return psia_from_mpa(si_value);
    case Quantity::temperature:
      return fahrenheit_from_kelvin(si_value);
    case Quantity::enthalpy:
      return btu_per_lb_from_kj_per_kg(si_value);
    case Quantity::entropy:
      return btu_per_lb_r_from_kj_per_kg_k(si_value);
  }
  return si_value;
}

// The number of a value alone, in the caller's units.
std::string value_of(Quantity quantity, double si_value, Units units) {
  return number(in_units(quantity, si_value, units));
}

// A value beyond a limit, in the caller's units, with as many digits beyond six as it takes for
// the number shown to lie beyond the limit too (1472.0001 F above 1472 F, not 1472 F).
std::string value_beyond(Quantity quantity, double si_value, double si_limit, Units units) {
  const double value = in_units(quantity, si_value, units);
  const double limit = in_units(quantity, si_limit, units);
  // More digits cannot help here: NaN and the infinities have none, and a value just beyond the
  // limit in SI can round onto it when converted.
  if (!std::isfinite(value) || value == limit) return number(value);
  const bool above = value > limit;
  char text[40];
  // 17 significant digits tell any two doubles apart, so the last pass succeeds if no earlier one
  // did. With a limit of 1472, the value 1472.0001 prints as "1472" at six and seven digits, and
  // as "1472.0001" at eight, where the loop stops.
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    // The text is read back so that the test applies to the rounded number the reader sees, not to
    // the exact value.
    const double shown = std::strtod(text, nullptr);
    if (above ? shown > limit : shown < limit) break;
  }
  return text;
}

std::string describe_beyond(Quantity quantity, double si_value, double si_limit, Units units) {
  return value_beyond(quantity, si_value, si_limit, units) + " " + unit_name(quantity, units);
}

const char* name_of(Quantity quantity) {
  switch (quantity) {
    case Quantity::pressure:
      return "pressure";
    case Quantity::temperature:
      return "temperature";
    case Quantity::enthalpy:
      return "enthalpy";
    case Quantity::entropy:
      return "entropy";
  }
  return "";
}

// Never returns, so the checks below can follow one failed condition with the next without an
// else.
[[noreturn]] void fail(const std::string& message) {
  throw RangeError("IF97: " + message);
}

// "is below the range 273.15 to 1073.15 K" or "is not a number", for a value outside [low, high].
std::string outside(Quantity quantity, double value, double low, double high, Units units) {
  // NaN has to be caught first: it compares false with low and would otherwise be reported as
  // above the range.
  if (std::isnan(value)) return "is not a number";
  const std::string range = "the range " + value_of(quantity, low, units) + " to " +
                            value_of(quantity, high, units) + " " + unit_name(quantity, units);
  return (value < low ? "is below " : "is above ") + range;
}

}  // namespace

// Rounds to six digits, so a value just beyond a limit can read the same as the limit; the checks
// use describe_beyond for such values.
std::string describe(Quantity quantity, double si_value, Units units) {
  return value_of(quantity, si_value, units) + " " + unit_name(quantity, units);
}

// p is in MPa whatever units says; units only shapes the message. The range test is written so
// that NaN fails it and reaches the messages.
void check_pressure(double p, Units units) {
  if (p >= MIN_PRESSURE && p <= MAX_PRESSURE) return;
  const std::string state = "pressure " + describe(Quantity::pressure, p, units);
  if (std::isnan(p)) fail(state + " is not a number");
  if (p <= 0) fail(state + " is not above 0");
  if (p < MIN_PRESSURE) {
    fail("pressure " + describe_beyond(Quantity::pressure, p, MIN_PRESSURE, units) +
         " is below the lowest pressure computed, " +
         describe(Quantity::pressure, MIN_PRESSURE, units));
  }
  // Only pressures above MAX_PRESSURE are left at this point.
  fail("pressure " + describe_beyond(Quantity::pressure, p, MAX_PRESSURE, units) +
       " is above the highest pressure " + describe(Quantity::pressure, MAX_PRESSURE, units));
}

// The pressure is checked first, so a temperature message quotes a pressure that is itself in
// range.
void check_pt(double p, double T, Units units) {
  check_pressure(p, units);
  if (T >= MIN_TEMPERATURE && T <= MAX_TEMPERATURE) return;
  // NaN selects the upper limit, which has no effect: value_beyond returns before using it.
  const double limit = T < MIN_TEMPERATURE ? MIN_TEMPERATURE : MAX_TEMPERATURE;
  fail("temperature " + describe_beyond(Quantity::temperature, T, limit, units) + " at " +
       describe(Quantity::pressure, p, units) + " " +
       outside(Quantity::temperature, T, MIN_TEMPERATURE, MAX_TEMPERATURE, units));
}

// The limits must belong to the same quantity and the same p, all in SI; p is only printed here,
// not checked. The closing parenthesis names the temperatures the limits stem from, "(273.15 to
// 1073.15 K)" in SI.
void check_at_pressure(Quantity quantity, double value, double p, double lowest, double highest,
                       Units units) {
  if (value >= lowest && value <= highest) return;
  const double limit = value < lowest ? lowest : highest;
  fail(std::string(name_of(quantity)) + " " + describe_beyond(quantity, value, limit, units) +
       " at " + describe(Quantity::pressure, p, units) + " " +
       outside(quantity, value, lowest, highest, units) + " (" +
       value_of(Quantity::temperature, MIN_TEMPERATURE, units) + " to " +
       describe(Quantity::temperature, MAX_TEMPERATURE, units) + ")");
}

void check_saturation_pressure(double p, Units units) {
  // Computed from the saturation equation itself, so the pressure it gives at MIN_TEMPERATURE
  // passes exactly.
  const double lowest = psat_equation(MIN_TEMPERATURE);
  if (p >= lowest && p <= CRITICAL_PRESSURE) return;
  // Worded to stand alone for NaN and to follow "no " in the other two messages.
  const std::string state =
      "saturation at pressure " +
      describe_beyond(Quantity::pressure, p, p > CRITICAL_PRESSURE ? CRITICAL_PRESSURE : lowest,
                      units);
  if (std::isnan(p)) fail(state + ": the pressure is not a number");
  if (p > CRITICAL_PRESSURE) {
    fail("no " + state + ": it is above the critical pressure " +
         describe(Quantity::pressure, CRITICAL_PRESSURE, units));
  }
  // Zero and negative pressures end here too, without a message of their own as in check_pressure.
  fail("no " + state + ": it is below the saturation pressure " +
       describe(Quantity::pressure, lowest, units) + " at " +
       describe(Quantity::temperature, MIN_TEMPERATURE, units));
}

// The upper limit is the critical temperature, where the saturation line ends: 700 K passes the
// temperature test of check_pt but is rejected here.
void check_saturation_temperature(double T, Units units) {
  if (T >= MIN_TEMPERATURE && T <= CRITICAL_TEMPERATURE) return;
  const std::string state =
      "saturation at temperature " +
      describe_beyond(Quantity::temperature, T,
                      T > CRITICAL_TEMPERATURE ? CRITICAL_TEMPERATURE : MIN_TEMPERATURE, units);
  // Without this test NaN would fall through to the last message and be called too low.
  if (std::isnan(T)) fail(state + ": the temperature is not a number");
  if (T > CRITICAL_TEMPERATURE) {
    fail("no " + state + ": it is above the critical temperature " +
         describe(Quantity::temperature, CRITICAL_TEMPERATURE, units));
  }
  fail("no " + state + ": it is below the lowest temperature " +
       describe(Quantity::temperature, MIN_TEMPERATURE, units));
}

}  // namespace heatbal::if97::detail
