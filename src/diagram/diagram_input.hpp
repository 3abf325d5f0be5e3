#pragma once
// What a heat balance diagram shows: the calculated balance as plain numbers, each present or
// absent, in the plant model's units (psia, F, Btu/lb, lb/h, kW, Btu/h, Btu/kWh).

#include <array>
#include <optional>
#include <string>

namespace heatbal::diagram {

inline constexpr int LAST_STATE = 25;
inline constexpr int HEATERS = 4;

// The values of one state point; a value the balance does not define for it is absent.
struct StateValues {
  std::optional<double> pressure;     // psia
  std::optional<double> temperature;  // F
  std::optional<double> enthalpy;     // Btu/lb
  std::optional<double> flow;         // lb/h
  // Extraction points and exhaust (states 21..25) only.
  std::optional<double> quality;        // fraction
  std::optional<double> section_power;  // kW of the section that ends at this point

  bool defined() const {
    return pressure || temperature || enthalpy || flow || quality || section_power;
  }
};

struct DiagramInput {
  // Indexed by state number 1..25; entries 0 and 10 stay empty.
  std::array<StateValues, LAST_STATE + 1> state{};

  std::optional<double> generator_output;        // kW
  std::optional<double> gross_heat_rate;         // Btu/kWh
  std::optional<double> boiler_heat_input;       // Btu/h
  std::optional<double> reheat_heat_input;       // Btu/h
  std::optional<double> flash_fraction;          // fraction of the blowdown that flashes to steam
  std::optional<double> hot_reheat_pressure;     // psia
  std::optional<double> hot_reheat_temperature;  // F
  std::optional<double> hot_reheat_enthalpy;     // Btu/lb

  // Indexed 1..4: which feedwater heaters the plant has, and the leak-off steam each receives
  // (absent for a heater without leak-off).
  std::array<bool, HEATERS + 1> heater_present{};
  std::array<std::optional<double>, HEATERS + 1> leakoff_flow{};  // lb/h

  bool reheat = false;
  std::string plant_name;               // e.g. the screen file's name
  std::string property_model = "fits";  // the steam-property model the balance used
};

}  // namespace heatbal::diagram
