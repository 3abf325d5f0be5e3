#pragma once
// The plant cycle's working result: every number the cycle computes, in the plant's units, in
// the form the balance document and the screen file's IF97 balance are filled from.

#include <optional>
#include <string>
#include <vector>

#include "heatbal/plant/plant_description.hpp"
#include "plant_cycle/cycle_properties.hpp"

namespace heatbal::plant {

// One point of the turbine: a heater's extraction, the cold reheat when it is a point of its
// own, or the exhaust.
struct TurbinePoint {
  enum class Kind { extraction, cold_reheat, exhaust };
  Kind kind = Kind::extraction;
  int heater = -1;  // the heater's index for an extraction
  int line = 0;     // 0: from the turbine inlet; 1: from the hot reheat
  double pressure = 0;
  double efficiency = 0;
  CycleState exit{};
  double enthalpy_drop = 0;  // from the point before (or the line's inlet)
  double flow = 0;           // the steam expanding to this point
  double power = 0;          // shaft, kW
  double generator_power = 0;
};

struct HeaterSolution {
  bool in_service = true;
  bool open = false;
  DrainRoute route = DrainRoute::cascade;
  double shell_pressure = 0;
  double extraction_pressure = 0;
  double line_pressure = 0;  // of the feedwater through it; with pumps only
  double ttd = 0;
  std::optional<double> dca;
  int point = -1;                     // its turbine point, in service only
  double saturation_temperature = 0;  // at the shell pressure
  // The feedwater entering (from below, a mix where a drain is pumped forward there) and
  // leaving (before its own pumped drain mixes in).
  double in_temperature = 0, in_enthalpy = 0;
  double out_temperature = 0, out_enthalpy = 0;
  bool in_from_mix = false;
  // Closed: the drain leaving the shell.
  double drain_temperature = 0, drain_enthalpy = 0, drain_entropy = 0;
  // Drains cascading in from the heater above, at that heater's drain enthalpy.
  int drains_from = -1;
  double extraction_flow = 0;
  double leak_off_flow = 0;  // condensed in this shell (0 out of service: it is lost)
  double lost_leak_off_flow = 0;
  double flash_flow = 0, blowdown_liquid_flow = 0;
  double feedwater_flow = 0;  // closed: through the tubes; open: leaving
  double drain_flow = 0;      // closed: leaving the shell
  // A drain pumped forward: raised to the line's pressure and mixed after the outlet.
  double pumped_drain_enthalpy = 0, pumped_drain_temperature = 0;
  double mix_enthalpy = 0, mix_temperature = 0, mix_flow = 0;
  // Open: the flow of the line below it.
  double flow_below = 0;
};

struct PumpSolution {
  enum class Kind { condensate, after_open_heater, drain };
  Kind kind = Kind::condensate;
  int heater = -1;
  double flow = 0;
  double inlet_pressure = 0, outlet_pressure = 0;
  double inlet_enthalpy = 0, inlet_entropy = 0;
  double outlet_enthalpy = 0, outlet_temperature = 0;
  double shaft_power = 0, power = 0;
};

struct CycleSolution {
  UnitSystem units = UnitSystem::us;
  bool has_pumps = false;
  double main_flow = 0, blowdown_flow = 0, feedwater_flow = 0;
  double leak_off_total = 0, turbine_inlet_flow = 0;
  double boiler_pressure = 0;
  CycleState boiler_outlet{};
  double turbine_inlet_pressure = 0;
  CycleState turbine_inlet{};
  double condenser_pressure = 0;
  double condensate_temperature = 0, condensate_enthalpy = 0;
  double condensate_flow = 0;  // leaving the condenser
  // The line leaving the condensate pump (equal to the condensate without pumps).
  double line_bottom_temperature = 0, line_bottom_enthalpy = 0;
  // The feedwater to the boiler.
  double feedwater_temperature = 0, feedwater_enthalpy = 0, feedwater_pressure = 0;

  bool has_reheat = false;
  int cold_reheat_point = -1;
  double hot_reheat_pressure = 0;
  CycleState hot_reheat{};
  double reheat_flow = 0;

  // Blowdown: saturated liquid at the boiler outlet pressure as the heat input counts it, the
  // liquid leaving the drum, and where its flash and liquid go.
  bool has_drum = false;
  double blowdown_enthalpy = 0;  // hf(boiler outlet pressure); 0 without a drum
  double drum_pressure = 0;
  double drum_liquid_enthalpy = 0;
  std::optional<double> blowdown_return_enthalpy;  // the liquid after the flash
  double flash_fraction = 0;
  int flash_heater = -1, liquid_heater = -1;
  double flash_steam_enthalpy = 0;

  std::vector<HeaterSolution> heaters;
  std::vector<TurbinePoint> points;
  std::vector<PumpSolution> pumps;

  double exhaust_flow = 0;
  double condenser_duty = 0;
  double turbine_power = 0, generator_output = 0;
  double pump_power = 0, pump_shaft_power = 0, auxiliary_load = 0, net_output = 0;
  double boiler_absorbed = 0, reheat_absorbed = 0, cycle_heat_input = 0;
  double boiler_heat_input = 0, reheat_heat_input = 0;
  double gross_heat_rate = 0, turbine_cycle_heat_rate = 0, net_heat_rate = 0;
  double thermal_efficiency = 0;
  int mix_iterations = 0;  // passes of the coupled heaters' solution (0: none coupled)
};

// CycleStepError::point of an expansion to the cold reheat when it is a point of its own.
inline constexpr int COLD_REHEAT_POINT = -2;

// Where the cycle failed: the step, the heater or turbine point it worked on, and why.
struct CycleStepError {
  enum class Step {
    condensate,         // saturation at the condenser pressure
    heater_saturation,  // at a heater's shell pressure
    turbine_inlet,
    boiler_outlet,
    reheat_point,  // the reheat's cold point is no extraction in service
    reheat_range,  // an extraction between the cold and hot reheat pressure
    hot_reheat,
    expansion,  // to a turbine point
    drain,      // a closed heater's drain
    liquid,     // the feedwater leaving a heater (heater -1: the condensate)
    pump,
    mix,
    blowdown,       // saturated liquid at the boiler outlet pressure
    blowdown_drum,  // the blowdown needs a drum below the critical pressure
    drum_liquid,
    flash,
    heater_balance,
    heater_limit,  // the TTD or DCA cannot hold
    coupled_drains,
    exhaust,
    boiler_heat_input,
    reheat_heat_input,
    gross_heat_rate,
    totals,
  };
  Step step;
  int heater = -1;
  int point = -1;
  std::string detail;
};

//! The cycle of the plant. `strict` makes the heater limits errors (a TTD that leaves the
//! feedwater at or above the extraction steam's temperature, a drain hotter than its shell's
//! saturation); the screen file's balance calculates such plants as they are. Throws
//! CycleStepError.
CycleSolution solve_cycle(const PlantDescription& plant, CalculationContext& context, bool strict);

}  // namespace heatbal::plant
