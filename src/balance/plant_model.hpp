#pragma once
// The plant model: state-point tables indexed by state number and the plant scalars.
//
// State numbers: 1-4 heaters, 5 condenser, 6-9 drains, 11-15 condensate and feedwater,
// 16 blowdown, 17 boiler outlet, 18-19 leak-off steam, 20 turbine inlet, 21-24 extraction
// points, 25 turbine exhaust. Units: psia, F, Btu/lb, lb/h, kW, Btu/h, Btu/kWh.

#include <array>

namespace heatbal {

inline constexpr int STATE_COUNT = 25;
inline constexpr int FIRST_SECTION = 21;
inline constexpr int LAST_SECTION = 25;
inline constexpr int HEATER_COUNT = 4;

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
  // 1 while the optimizer reruns the calculation, else 0.
  float optimizer_active = 0;
};

}  // namespace heatbal
