#pragma once
// The result of a plant balance: every stream by name, the heaters, the turbine expansions, the
// pumps and the totals, in the plant's units (see UnitNames), with the plausibility warnings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heatbal/plant/plant_description.hpp"

namespace heatbal::plant {

// The unit of each kind of value in a plant balance.
struct UnitNames {
  const char* pressure;     // "psia" | "bar"
  const char* temperature;  // "F" | "C"
  const char* enthalpy;     // "Btu/lb" | "kJ/kg"
  const char* entropy;      // "Btu/(lb R)" | "kJ/(kg K)"
  const char* flow;         // "lb/h" | "kg/s"
  const char* power;        // "kW"
  const char* heat_flow;    // "Btu/h" | "kW"
  const char* heat_rate;    // "Btu/kWh" | "kJ/kWh"
};

constexpr UnitNames unit_names(UnitSystem units) {
  if (units == UnitSystem::us)
    return {"psia", "F", "Btu/lb", "Btu/(lb R)", "lb/h", "kW", "Btu/h", "Btu/kWh"};
  return {"bar", "C", "kJ/kg", "kJ/(kg K)", "kg/s", "kW", "kW", "kJ/kWh"};
}

// One stream: "main steam", "turbine inlet", "extraction 3", "cold reheat", "hot reheat",
// "exhaust", "condensate", "feedwater leaving heater 2", "heater 2 drain", "blowdown",
// "flash steam", "leak-off to heater 1", ...
struct Stream {
  std::string name;
  std::optional<int> state;  // the classic plant's state number, where the stream has one
  double pressure = 0;
  double temperature = 0;
  double enthalpy = 0;  // IF97's reference state (u = s = 0 for liquid at the triple point)
  double entropy = 0;
  // Vapour fraction for two-phase and saturated states (0 or 1); none for superheated steam
  // and compressed liquid.
  std::optional<double> quality;
  double flow = 0;
};

struct HeaterResult {
  std::string name;
  HeaterType type = HeaterType::closed;
  bool in_service = true;
  double shell_pressure = 0;
  double extraction_pressure = 0;
  double extraction_flow = 0;  // steam from the turbine, leak-off not included
  double leak_off_flow = 0;
  double feedwater_flow = 0;  // through the heater (closed) or leaving it (open)
  double feedwater_in_temperature = 0;
  double feedwater_out_temperature = 0;     // before a drain pumped forward mixes in
  std::optional<double> drain_temperature;  // closed heaters
  std::optional<double> drain_flow;         // closed heaters: everything leaving the shell
  std::optional<double> ttd;  // closed: shell saturation minus feedwater out temperature
  std::optional<double> dca;  // closed: drain minus feedwater in temperature
  // The enthalpies and flows that close the heater's balances.
  double extraction_enthalpy = 0;     // the steam reaching the shell (0 out of service)
  double feedwater_in_flow = 0;       // entering from below (closed: the tube flow)
  double feedwater_in_enthalpy = 0;   // entering from below (a mix where a drain is pumped in)
  double feedwater_out_enthalpy = 0;  // leaving, before a drain pumped forward mixes in
  std::optional<double> drain_enthalpy;  // closed heaters
  double drains_in_flow = 0;             // cascading in from the heater above
  double drains_in_enthalpy = 0;
};

// One turbine expansion, from the point before (or the line's inlet) to a point.
struct Expansion {
  std::string name;          // "turbine inlet to extraction 1", "hot reheat to extraction 3", ...
  double enthalpy_drop = 0;  // from the point before to this point
  double flow = 0;           // the steam passing through it
  double power = 0;          // shaft, kW
  // This expansion's share of the generator output, flow x drop x generator efficiency, kW;
  // the generator output is their sum less the mechanical loss times the efficiency.
  double generator_power = 0;
};

struct PumpResult {
  std::string name;  // "condensate pump", "feed pump", "heater 2 drain pump", ...
  double flow = 0;
  double inlet_pressure = 0;
  double outlet_pressure = 0;
  double enthalpy_rise = 0;
  double shaft_power = 0;  // what the water takes, kW
  double power = 0;        // electrical, kW
};

// Powers in kW; heat flows in Btu/h (US) or kW (SI); heat rates in Btu/kWh or kJ/kWh.
struct Totals {
  double turbine_power = 0;     // shaft
  double generator_output = 0;  // (turbine power - mechanical loss) x generator efficiency
  double pump_power = 0;        // electrical
  double pump_shaft_power = 0;
  double auxiliary_load = 0;
  double net_output = 0;         // generator output - pump power - auxiliary load
  double cycle_heat_input = 0;   // heat added to the water and steam in boiler and reheater
  double boiler_heat_input = 0;  // fuel basis: the boiler's part over the boiler efficiency
  double reheat_heat_input = 0;  // fuel basis: the reheater's part over the boiler efficiency
  double condenser_duty = 0;
  double gross_heat_rate = 0;          // fuel over generator output
  double turbine_cycle_heat_rate = 0;  // cycle heat input over generator output
  double net_heat_rate = 0;            // fuel over net output
  double thermal_efficiency = 0;       // net output over cycle heat input, fraction
};

struct PlantBalance {
  UnitSystem units = UnitSystem::us;
  std::vector<Stream> streams;
  std::vector<HeaterResult> heaters;  // in heater order, heater 1 first
  std::vector<Expansion> expansions;  // from the turbine inlet down
  std::vector<PumpResult> pumps;
  Totals totals;
  std::vector<std::string> warnings;

  // The stream of that name, or null.
  const Stream* find_stream(std::string_view name) const {
    for (const Stream& stream : streams)
      if (stream.name == name) return &stream;
    return nullptr;
  }
};

}  // namespace heatbal::plant
