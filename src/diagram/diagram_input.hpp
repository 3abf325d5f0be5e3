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

// What a closed heater shows besides its states: the terminal temperature difference (the
// saturation temperature at the shell pressure less the feedwater leaving) and the drain cooler
// approach (the drain leaving less the feedwater entering), both in F.
struct HeaterValues {
  std::optional<double> terminal_difference;  // TTD, F
  std::optional<double> drain_approach;       // DCA, F
};

// Heat rate and generator output before and after the optimizer's search.
struct OptimizedStamp {
  double heat_rate_before = 0;  // Btu/kWh
  double heat_rate_after = 0;
  double output_before = 0;  // kW
  double output_after = 0;
};

// Where the title block's words come from: the form's title, the date and the program.
struct DiagramNotes {
  std::string title;            // the screen file's first line
  std::string date;             // e.g. 2026-12-26
  std::string program_version;  // e.g. 1.0.0
  std::optional<OptimizedStamp> optimized;
};

struct DiagramInput {
  // Indexed by state number 1..25; entries 0 and 10 stay empty.
  std::array<StateValues, LAST_STATE + 1> state{};

  std::optional<double> generator_output;        // kW
  std::optional<double> gross_heat_rate;         // Btu/kWh
  // The turbine cycle heat rate where the balance gives it itself (a plant file's), Btu/kWh;
  // absent: derived from the heat inputs and the boiler efficiency.
  std::optional<double> cycle_heat_rate;
  std::optional<double> boiler_heat_input;       // Btu/h
  std::optional<double> reheat_heat_input;       // Btu/h
  std::optional<double> flash_fraction;          // fraction of the blowdown that flashes to steam
  std::optional<double> hot_reheat_pressure;     // psia
  std::optional<double> hot_reheat_temperature;  // F
  std::optional<double> hot_reheat_enthalpy;     // Btu/lb

  std::optional<double> net_output;            // kW, where pumps or auxiliaries are counted
  std::optional<double> boiler_efficiency;     // fraction: fuel heat to heat in the steam
  std::optional<double> generator_efficiency;  // fraction
  // Decimal digits the plant's values carry (6 for single precision): the heat inputs show no
  // more significant digits than this.
  int significant_digits = 6;

  // Flows of the lines that have no state number, lb/h: the steam from the first turbine line
  // to the second (cold and hot reheat, or the crossover), the flash steam and the liquid left
  // of the blowdown, and the leak-off steam of absent heaters, which leaves the cycle.
  std::optional<double> second_line_flow;
  std::optional<double> flash_steam_flow;
  std::optional<double> blowdown_liquid_flow;
  std::optional<double> leakoff_leaving_cycle;
  // The condensate the model counts beyond what reaches the condenser (make-up water), lb/h.
  std::optional<double> condensate_makeup;

  // Indexed 1..4: which feedwater heaters the plant has, and the leak-off steam each receives
  // (absent for a heater without leak-off).
  std::array<bool, HEATERS + 1> heater_present{};
  std::array<std::optional<double>, HEATERS + 1> leakoff_flow{};  // lb/h
  std::array<HeaterValues, HEATERS + 1> heater{};

  bool reheat = false;
  std::string plant_name;               // e.g. the screen file's name
  std::string property_model = "fits";  // the steam-property model the balance used
  DiagramNotes notes;
};

}  // namespace heatbal::diagram
