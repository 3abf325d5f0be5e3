#pragma once
// The field numbers of the plant data: field k is the k-th colon of the screen file.

namespace heatbal {

enum PlantField : int {
  BOILER_TEMPERATURE = 1,    // boiler outlet (main steam) temperature, F
  BOILER_PRESSURE = 2,       // boiler outlet pressure, psia
  MAIN_STEAM_FLOW = 3,       // lb/h
  BLOWDOWN = 4,              // fraction of the main steam flow
  PRESSURE_DROP = 5,         // boiler outlet to turbine inlet, psi
  BOILER_EFFICIENCY = 6,     // fraction
  TURBINE_EFFICIENCY = 7,    // fraction
  GENERATOR_EFFICIENCY = 8,  // fraction
  CONDENSER_PRESSURE = 9,    // inches of mercury
  SPARE = 10,                // read by no calculation
  HEATER_1_PRESSURE = 11,    // psia, 0 = no heater; heater k's pressure is field 9 + 2k
  HEATER_1_LEAKOFF = 12,     // fraction of the main steam flow; heater k's is field 10 + 2k
  HEATER_2_PRESSURE = 13,
  HEATER_2_LEAKOFF = 14,
  HEATER_3_PRESSURE = 15,
  HEATER_3_LEAKOFF = 16,
  HEATER_4_PRESSURE = 17,
  HEATER_4_LEAKOFF = 18,
  REHEAT = 19,             // 1 = reheat
  TEMPERATURE_LIMIT = 20,  // heater temperature limit of the optimizer, F; 0 = none
};

// Field numbers of heater k's (1..4) pressure and leak-off.
constexpr int heater_pressure_field(int k) {
  return HEATER_1_PRESSURE + 2 * (k - 1);
}
constexpr int heater_leakoff_field(int k) {
  return HEATER_1_LEAKOFF + 2 * (k - 1);
}

}  // namespace heatbal
