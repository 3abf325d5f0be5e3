#pragma once
// A regenerative steam plant as data: boiler, throttle, turbine, reheat, condenser, generator,
// pumps and 0 to 10 feedwater heaters. Values are held in the plant's own units, as a plant file
// gives them (see UnitSystem); the cycle converts at its boundary.
//
// Units per system:
//   us: pressure psia, pressure difference psi, temperature F, temperature difference F,
//       flow lb/h, enthalpy Btu/lb, power kW (Btu/h over btu_per_kwh)
//   si: pressure bar, pressure difference bar, temperature C, temperature difference K,
//       flow kg/s, enthalpy kJ/kg, power kW (kJ/s)
//
// Defaults are neutral (no loss, no drop, isenthalpic throttle), not those of the classic
// four-heater plant; classic_plant_description() writes every classic value out.

#include <optional>
#include <string>
#include <vector>

namespace heatbal::plant {

enum class UnitSystem { us, si };

// Boiler outlet to turbine inlet: at constant enthalpy (physical), or at constant temperature
// (the classic plant's behaviour: the enthalpy rises across the throttle).
enum class ThrottleProcess { isenthalpic, isothermal };

// How the turbine's points are expanded: "line" from the inlet of their line (turbine inlet or
// hot reheat), each with its own efficiency (classic); "section" each from the point before.
enum class ExpansionMode { line, section };

enum class HeaterType { closed, open };

// Where a closed heater's drain goes: to the next heater down (the condenser after the lowest),
// pumped forward into the feedwater leaving this heater, or to the condenser.
enum class DrainRoute { cascade, pump_forward, condenser };

struct Boiler {
  double pressure = 0;     // outlet, psia | bar (required)
  double temperature = 0;  // outlet, F | C (required)
  double flow = 0;         // main steam leaving the boiler, lb/h | kg/s (required)
  double efficiency = 1;   // fuel to steam, also for the reheater, fraction in (0, 1]
  double blowdown = 0;     // fraction of the main steam flow
  // The blowdown leaves the drum as saturated liquid at this times the outlet pressure (the
  // classic plant: 1.07; above 1 the blowdown carries more heat than the boiler gave it, so it
  // breaks the plant's energy balance).
  double drum_pressure_factor = 1;
  // Heater number (1-based, in heater order) whose shell takes the blowdown's flash steam; 0:
  // not flashed (the blowdown goes whole, saturated liquid at the drum pressure, where
  // liquid_to_heater says).
  int flash_to_heater = 0;
  // Heater number whose shell takes the rest of the blowdown liquid, which leaves with its
  // drain; 0: the condenser.
  int liquid_to_heater = 0;
};

struct Throttle {
  double pressure_drop = 0;  // boiler outlet to turbine inlet, psi | bar
  ThrottleProcess process = ThrottleProcess::isenthalpic;
};

struct Turbine {
  double efficiency = 0;  // isentropic, every expansion unless its own is given (required)
  ExpansionMode expansion = ExpansionMode::line;
  // Extraction pressure at the turbine over the heater's shell pressure, unless the heater's own.
  double extraction_pressure_factor = 1;
  std::optional<double> exhaust_efficiency;  // the last expansion's own efficiency
};

// The reheater. The cold reheat is either a heater's extraction point (after_heater) or a
// turbine point of its own at `pressure`; exactly one of the two is given. The hot reheat
// pressure is the cold one times pressure_ratio, or less pressure_drop; neither: no drop.
struct Reheat {
  std::optional<int> after_heater;       // heater number (1-based); the classic plant: 2
  std::optional<double> pressure;        // cold reheat pressure, psia | bar
  std::optional<double> pressure_ratio;  // hot / cold reheat pressure; the classic plant: 0.9
  std::optional<double> pressure_drop;   // cold - hot reheat pressure, psi | bar
  std::optional<double> temperature;     // hot reheat, F | C; default the boiler outlet's
};

// The condenser pressure: exactly one of the two is given.
struct Condenser {
  std::optional<double> pressure;       // psia | bar
  std::optional<double> pressure_inhg;  // inches of mercury, absolute (0.49115 psi per inch)
};

struct Generator {
  double efficiency = 1;       // fraction in (0, 1]
  double mechanical_loss = 0;  // kW, taken from the turbine power before the generator
  double auxiliary_load = 0;   // kW, taken from the generator output for the net output
};

// Pumps: one at the condenser outlet and one after every open heater (the deaerator's feed
// pump); drains pumped forward have their own. Without pumps every liquid is saturated at its
// temperature (the classic plant).
struct Pumps {
  double efficiency = 0;                      // isentropic (required when pumps are given)
  double motor_efficiency = 1;                // electrical to shaft, every pump
  std::optional<double> feed_pressure;        // leaving the feed pump, psia | bar; default the
                                              // boiler outlet pressure
  std::optional<double> condensate_pressure;  // leaving the condensate pump, psia | bar; default
                                              // the lowest open heater's shell pressure
};

struct Heater {
  std::string name;  // for reports; empty: "heater K"
  HeaterType type = HeaterType::closed;
  double pressure = 0;  // shell, psia | bar (required)
  // Closed: saturation temperature at the shell minus feedwater outlet temperature, F | K
  // (required for a closed heater; may be negative).
  std::optional<double> ttd;
  // Closed: drain temperature minus entering feedwater temperature, F | K; absent: no drain
  // cooler, the drain leaves as saturated liquid at the shell pressure.
  std::optional<double> dca;
  DrainRoute drains = DrainRoute::cascade;  // closed heaters only
  double leak_off = 0;  // fraction of main steam, at the boiler outlet state, condensed here
  std::optional<double> extraction_pressure_factor;  // default the turbine's
  std::optional<double> efficiency;                  // the expansion ending at this point
  // false: out of service, the classic plant's absent heater (its pressure 0 on the screen). It
  // draws no steam, the feedwater passes it unheated and its point is not expanded. Two classic
  // behaviours follow, without physical counterpart: its leak_off still leaves the main steam
  // and is lost; drains sent to an out-of-service open heater join the feedwater leaving it at
  // the feedwater's enthalpy (their excess heat is dropped), while a closed one passes the
  // drains on at its own drain temperature. The blowdown liquid sent to it is lost.
  bool in_service = true;
};

struct PlantDescription {
  std::string title;
  UnitSystem units = UnitSystem::us;
  double btu_per_kwh = 3412.1416;  // US: Btu/h per kW (the classic plant: 3413); unused in SI
  Boiler boiler;
  Throttle throttle;
  Turbine turbine;
  std::optional<Reheat> reheat;  // none: no reheat
  Condenser condenser;
  Generator generator;
  std::optional<Pumps> pumps;   // none: no pumps
  std::vector<Heater> heaters;  // from the highest pressure down, heater 1 first
  // The optimizer keeps every heater this far (10 F) below this limit, F | C; none: no limit
  // (the classic plant's field 20, 0 meaning none).
  std::optional<double> heater_temperature_limit;
};

// The name a report gives heater `number` (1-based): its own, or "heater K".
inline std::string heater_name(const PlantDescription& plant, int number) {
  const Heater& heater = plant.heaters.at(static_cast<std::size_t>(number - 1));
  return heater.name.empty() ? "heater " + std::to_string(number) : heater.name;
}

}  // namespace heatbal::plant
