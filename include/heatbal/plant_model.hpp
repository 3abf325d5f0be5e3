#pragma once
// The plant model: state-point tables indexed by state number and the plant scalars.
//
// Units: psia, F, Btu/lb, lb/h, kW, Btu/h, Btu/kWh. Every value is held in single precision.

#include <array>

namespace heatbal {

inline constexpr int STATE_COUNT = 25;
inline constexpr int FIRST_SECTION = 21;
inline constexpr int LAST_SECTION = 25;
inline constexpr int HEATER_COUNT = 4;

// The state numbers of the cycle. Heater k (1 = highest pressure, 3 = the open heater) is state
// k, its extraction point state 20 + k; state 10 is not used.
namespace State {
inline constexpr int Heater1 = 1;  // extraction steam at heater 1 (2, 3, 4 likewise)
inline constexpr int Heater2 = 2;
inline constexpr int Heater3 = 3;
inline constexpr int Heater4 = 4;
inline constexpr int Condenser = 5;         // exhaust steam at the condenser
inline constexpr int Heater1Drain = 6;      // drain of heater 1 to heater 2
inline constexpr int Heater2Drain = 7;      // drain of heater 2 to the open heater
inline constexpr int Heater4Drain = 8;      // drain of heater 4 to the condenser
inline constexpr int OpenHeaterDrains = 9;  // the drains of heaters 1 and 2 at the open heater
inline constexpr int Condensate = 11;       // condenser outlet, saturated liquid
inline constexpr int Heater4Outlet = 12;    // feedwater leaving heater 4 (13, 14 likewise)
inline constexpr int Heater3Outlet = 13;
inline constexpr int Heater2Outlet = 14;
inline constexpr int Feedwater = 15;     // leaving heater 1 to the boiler
inline constexpr int Blowdown = 16;      // boiler blowdown, saturated liquid
inline constexpr int BoilerOutlet = 17;  // main steam
inline constexpr int LeakoffTotal = 18;  // the leak-off steam of all heaters
inline constexpr int Leakoff = 19;       // leak-off steam, at the boiler outlet's state
inline constexpr int TurbineInlet = 20;
inline constexpr int Extraction1 = 21;  // extraction point k is state 20 + k
inline constexpr int Extraction2 = 22;
inline constexpr int Extraction3 = 23;
inline constexpr int Extraction4 = 24;
inline constexpr int Exhaust = 25;

// Heater k's shell state and its extraction point.
constexpr int heater(int k) {
  return k;
}
constexpr int extraction(int k) {
  return TurbineInlet + k;
}
}  // namespace State

using StateTable = std::array<float, STATE_COUNT + 1>;  // entry 0 unused

struct PlantModel {
  StateTable state_pressure{};
  StateTable state_temperature{};
  StateTable state_enthalpy{};
  StateTable state_flow{};
  // Section tables: only entries 21..25 are used.
  StateTable state_quality{};
  StateTable section_enthalpy_drop{};
  StateTable section_power{};

  float boiler_efficiency = 0;
  float turbine_efficiency = 0;
  float generator_efficiency = 0;
  std::array<float, HEATER_COUNT + 1> leakoff_flow{};  // entries 1..4
  // Field 19 as read; the plant has reheat when it is exactly 1 (see has_reheat()).
  float reheat_flag = 0;
  float heater_temp_limit = 0;
  float hot_reheat_pressure = 0;
  float hot_reheat_temperature = 0;
  float hot_reheat_enthalpy = 0;
  float flash_fraction = 0;
  float blowdown_return_enthalpy = 0;
  float generator_output = 0;
  float boiler_heat_input = 0;
  float reheat_heat_input = 0;
  float gross_heat_rate = 0;

  bool has_reheat() const { return reheat_flag == 1; }
  // Heater k (1..4) is in service when its pressure is not 0.
  bool has_heater(int k) const { return state_pressure[State::heater(k)] != 0; }
};

}  // namespace heatbal
