#include "checks/plant_balance_rules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace heatbal::plant {

namespace {

// One kWh of heat in the plant's heat rate unit.
constexpr double BTU_PER_KWH_OF_HEAT = 3412.14;
constexpr double KJ_PER_KWH_OF_HEAT = 3600;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// What a heater's shell takes in besides the feedwater.
struct ShellInflow {
  double flow;
  double heat;
};

ShellInflow shell_inflow(const HeaterResult& h) {
  return {h.extraction_flow + h.leak_off_flow + h.drains_in_flow + h.flash_flow +
              h.blowdown_liquid_flow,
          h.extraction_flow * h.extraction_enthalpy + h.leak_off_flow * h.leak_off_enthalpy +
              h.drains_in_flow * h.drains_in_enthalpy + h.flash_flow * h.flash_enthalpy +
              h.blowdown_liquid_flow * h.blowdown_liquid_enthalpy};
}

// a - b over the larger of the two; 0 when both are 0.
double relative_difference(double a, double b) {
  const double scale = std::max(std::abs(a), std::abs(b));
  return scale == 0 ? 0 : (a - b) / scale;
}

}  // namespace

HeaterBalanceResidual heater_balance_residual(const HeaterResult& h) {
  const ShellInflow shell = shell_inflow(h);
  if (h.type == HeaterType::closed) {
    const double drain_flow = h.drain_flow.value_or(0);
    const double taken = h.feedwater_flow * (h.feedwater_out_enthalpy - h.feedwater_in_enthalpy);
    const double given = shell.heat - drain_flow * h.drain_enthalpy.value_or(0);
    return {relative_difference(shell.flow, drain_flow), relative_difference(given, taken)};
  }
  const double in_flow = h.feedwater_in_flow + shell.flow;
  const double in_heat = h.feedwater_in_flow * h.feedwater_in_enthalpy + shell.heat;
  const double out_heat = h.feedwater_flow * h.feedwater_out_enthalpy;
  return {relative_difference(in_flow, h.feedwater_flow), relative_difference(in_heat, out_heat)};
}

std::vector<std::string> check_plant_balance(const PlantBalance& balance) {
  std::vector<std::string> warnings;
  const UnitNames units = unit_names(balance.units);
  const std::string temperature_difference = balance.units == UnitSystem::us ? "F" : "K";
  for (const HeaterResult& heater : balance.heaters) {
    if (!heater.in_service) continue;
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
    const HeaterBalanceResidual residual = heater_balance_residual(heater);
    if (!(std::abs(residual.mass) <= HEATER_BALANCE_TOLERANCE)) {
      warnings.push_back(heater.name + ": the mass balance leaves " + number(residual.mass) +
                         " of the flow over");
    }
    if (!(std::abs(residual.energy) <= HEATER_BALANCE_TOLERANCE)) {
      warnings.push_back(heater.name + ": the energy balance leaves " + number(residual.energy) +
                         " of the heat over");
    }
    if (!(heater.extraction_flow > 0)) {
      warnings.push_back(heater.name + ": the extraction flow is " +
                         number(heater.extraction_flow) + " " + units.flow +
                         "; expected more than 0");
    }
  }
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
