/*
 * Searches a finished balance for the first number that single precision cannot hold and words it
 * for the refusal message. A quick scan over every table and scalar settles the usual case; only
 * when it fails does a slower search run to find which value to name. Both walk the same TABLES
 * and SCALARS lists of member pointers, so a field added to one of these lists is scanned and can
 * be named without further code. The leak-off flows and the optional blowdown return enthalpy are
 * in neither list and are handled by hand in both places.
 */
#include "if97_cycle/if97_result_range.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace heatbal {
namespace {

// The value is a double, so it can be finite and still too large: 1e39 passes isfinite but exceeds
// FLT_MAX, about 3.4e38. A NaN or an infinity fails the first test.
bool in_range(double value) {
  return std::isfinite(value) && std::fabs(value) <= FLT_MAX;
}

// An empty unit also drops the space before it, so a quality reads "is 1e+39" with nothing
// trailing.
std::string described(const std::string& what, double value, const char* unit) {
  char number[32];
  std::snprintf(number, sizeof number, "%.6g", value);
  return what + " is " + number + (*unit ? std::string(" ") + unit : std::string());
}

struct Table {
  const If97StateTable If97Balance::*values;
  const char* name;
  const char* unit;
  // Set for tables that are named only for states FIRST_SECTION to LAST_SECTION; the search passes
  // over their other entries.
  bool sections_only;
};

constexpr Table TABLES[] = {
    {&If97Balance::state_pressure, "pressure", "psia", false},
    {&If97Balance::state_temperature, "temperature", "F", false},
    {&If97Balance::state_enthalpy, "enthalpy", "Btu/lb", false},
    {&If97Balance::state_flow, "flow", "lb/h", false},
    {&If97Balance::state_quality, "steam quality", "", true},
    {&If97Balance::section_enthalpy_drop, "enthalpy drop", "Btu/lb", true},
    {&If97Balance::section_power, "power", "kW", true},
};

struct Scalar {
  double If97Balance::*value;
  const char* name;
  const char* unit;
};

constexpr Scalar SCALARS[] = {
    {&If97Balance::hot_reheat_pressure, "the hot reheat pressure", "psia"},
    {&If97Balance::hot_reheat_temperature, "the hot reheat temperature", "F"},
    {&If97Balance::hot_reheat_enthalpy, "the hot reheat enthalpy", "Btu/lb"},
    {&If97Balance::flash_fraction, "the blowdown flash fraction", ""},
    {&If97Balance::generator_output, "the generator output", "kW"},
    {&If97Balance::boiler_heat_input, "the boiler heat input", "Btu/h"},
    {&If97Balance::reheat_heat_input, "the reheat heat input", "Btu/h"},
    {&If97Balance::gross_heat_rate, "the gross heat rate", "Btu/kWh"},
};

// The values are checked in an order that names the cause rather than a value computed from
// it: the flows the field values set directly first (main steam, blowdown, each heater's
// leak-off, then their total and the turbine inlet), then the other states by number.
constexpr int MAIN_STATES[] = {17, 16};
constexpr int LEAKOFF_STATES[] = {18, 20};

// Keeps the last loop over the states from repeating those that the two lists above have already
// covered.
bool checked_first(int state) {
  return std::find(std::begin(MAIN_STATES), std::end(MAIN_STATES), state) !=
             std::end(MAIN_STATES) ||
         std::find(std::begin(LEAKOFF_STATES), std::end(LEAKOFF_STATES), state) !=
             std::end(LEAKOFF_STATES);
}

std::optional<std::string> state_out_of_range(const If97Balance& b, int state) {
  for (const Table& table : TABLES) {
    if (table.sections_only && (state < FIRST_SECTION || state > LAST_SECTION)) continue;
    const double value = (b.*table.values)[state];
    if (!in_range(value)) {
      return described("state " + std::to_string(state) + " " + table.name, value, table.unit);
    }
  }
  return std::nullopt;
}

// Whether every value is in range, without naming any: the common case, checked first.
bool all_in_range(const If97Balance& b) {
  // Results are gathered with &= and no early exit. A NaN needs no test of its own here, since
  // every comparison with it is false.
  bool in = true;
  for (const Table& table : TABLES) {
    for (const double value : b.*table.values) in &= std::fabs(value) <= FLT_MAX;
  }
  for (const double value : b.leakoff_flow) in &= std::fabs(value) <= FLT_MAX;
  for (const Scalar& scalar : SCALARS) in &= std::fabs(b.*scalar.value) <= FLT_MAX;
  return in && (!b.blowdown_return_enthalpy || in_range(*b.blowdown_return_enthalpy));
}

}  // namespace

std::optional<std::string> if97_result_out_of_range(const If97Balance& b) {
  if (all_in_range(b)) return std::nullopt;
  for (const int state : MAIN_STATES) {
    if (auto cause = state_out_of_range(b, state)) return cause;
  }
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    if (!in_range(b.leakoff_flow[k])) {
      return described("the leak-off flow of heater " + std::to_string(k), b.leakoff_flow[k],
                       "lb/h");
    }
  }
  for (const int state : LEAKOFF_STATES) {
    if (auto cause = state_out_of_range(b, state)) return cause;
  }
  // States 16, 17, 18 and 20 were found in range above, so the first hit here is the
  // lowest-numbered of the others.
  for (int state = 1; state <= STATE_COUNT; ++state) {
    if (checked_first(state)) continue;
    if (auto cause = state_out_of_range(b, state)) return cause;
  }
  if (b.blowdown_return_enthalpy && !in_range(*b.blowdown_return_enthalpy)) {
    return described("the blowdown return enthalpy", *b.blowdown_return_enthalpy, "Btu/lb");
  }
  for (const Scalar& scalar : SCALARS) {
    if (!in_range(b.*scalar.value)) return described(scalar.name, b.*scalar.value, scalar.unit);
  }
  return std::nullopt;
}

}  // namespace heatbal
