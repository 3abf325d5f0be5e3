/*
 * Checks a calculated balance against limits a real plant should meet and returns one text line
 * for each one broken. It goes through the heaters in service, the exhaust stream, the expansions
 * and finally the heat rate, so the warnings come out in that order. The balance is only read, and
 * an empty result means that no rule was broken.
 */
#include "checks/plant_balance_rules.hpp"

#include <cstdio>
#include <string>

namespace heatbal::plant {

namespace {

// One kWh of heat in the plant's heat rate unit.
constexpr double BTU_PER_KWH_OF_HEAT = 3412.14;
constexpr double KJ_PER_KWH_OF_HEAT = 3600;

// Six significant digits: 3412.14 stays "3412.14", while 1234567 becomes "1.23457e+06". Even a
// negative value with a three-digit exponent fits the buffer.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

std::vector<std::string> check_plant_balance(const PlantBalance& balance) {
  std::vector<std::string> warnings;
  const UnitNames units = unit_names(balance.units);
  // A difference takes its own unit name; units.temperature labels only actual temperatures.
  const std::string temperature_difference = balance.units == UnitSystem::us ? "F" : "K";
  for (const HeaterResult& heater : balance.heaters) {
    if (!heater.in_service) continue;
    // A heater without a TTD skips this rule, and a TTD of exactly 0 passes.
    if (heater.ttd && *heater.ttd < 0) {
      warnings.push_back(heater.name + ": the TTD is " + number(*heater.ttd) + " " +
                         temperature_difference + ": the feedwater leaves at " +
                         number(heater.feedwater_out_temperature) + " " + units.temperature +
                         ", above the shell's saturation temperature");
    }
    if (heater.dca && *heater.dca < 0) {
      warnings.push_back(heater.name + ": the DCA is " + number(*heater.dca) + " " +
                         temperature_difference + ": the drain leaves colder than the " +
                         "feedwater entering, at " + number(*heater.drain_temperature) + " " +
                         units.temperature);
    }
    // The negated comparison also catches a NaN, which "<= 0" would let through.
    if (!(heater.extraction_flow > 0)) {
      warnings.push_back(heater.name + ": the extraction flow is " +
                         number(heater.extraction_flow) + " " + units.flow +
                         "; expected more than 0");
    }
  }
  // Without a stream named "exhaust", both exhaust rules are skipped silently.
  if (const Stream* exhaust = balance.find_stream("exhaust")) {
    if (!(exhaust->flow > 0)) {
      warnings.push_back("the exhaust flow is " + number(exhaust->flow) + " " + units.flow +
                         "; expected more than 0");
    }
    if (exhaust->quality && *exhaust->quality < LOWEST_EXHAUST_QUALITY) {
      warnings.push_back("the exhaust is wet: quality " + number(*exhaust->quality) + ", below " +
                         number(LOWEST_EXHAUST_QUALITY));
    }
  }
  for (const Expansion& expansion : balance.expansions) {
    if (!(expansion.power > 0)) {
      warnings.push_back("the expansion " + expansion.name + " gives " + number(expansion.power) +
                         " kW; expected more than 0");
    }
  }
  // The limit must be in the balance's own units: 3500 passes as Btu/kWh but warns as kJ/kWh,
  // being below 3600.
  const double one_kwh_of_heat =
      balance.units == UnitSystem::us ? BTU_PER_KWH_OF_HEAT : KJ_PER_KWH_OF_HEAT;
  const double heat_rate = balance.totals.turbine_cycle_heat_rate;
  if (!(heat_rate >= one_kwh_of_heat)) {
    warnings.push_back("the heat rate at the generator is " + number(heat_rate) + " " +
                       units.heat_rate + ", below the " + number(one_kwh_of_heat) + " " +
                       units.heat_rate + " of one kWh's heat");
  }
  return warnings;
}

}  // namespace heatbal::plant
