#pragma once
// The heat balance of the plant computed with IAPWS-IF97 properties in double precision: the
// screen file's plant as a plant description (classic_plant_description) calculated by the
// general cycle, its results in the tables of PlantModel.
//
// Where the two differ: every liquid state (drains, condensate, feedwater) is saturated liquid
// at its temperature, as the fits' liquid enthalpy is (the model has no pumps); an expansion's
// isentropic end is found from the inlet's entropy; quality is capped at 1 like the fits', and
// a liquid exit has quality 0. Above the critical pressure there is no saturated blowdown: a
// plant whose blowdown pressure (1.07 times the boiler outlet pressure) reaches it must have no
// blowdown, and then state 16's enthalpy and the blowdown return enthalpy are absent.

#include <array>
#include <optional>
#include <span>
#include <stdexcept>

#include "heatbal/plant_fields.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal {

// A failure of the IF97 cycle; the message names the field, state or section at fault.
class If97CycleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using If97StateTable = std::array<double, STATE_COUNT + 1>;  // entry 0 unused

// The plant after an IF97 heat balance: the tables and scalars of PlantModel, in double.
// Units: psia, F, Btu/lb, lb/h, kW, Btu/h, Btu/kWh; enthalpies on IF97's reference state.
struct If97Balance {
  If97StateTable state_pressure{};
  If97StateTable state_temperature{};
  // Entry 16 (blowdown) holds 0 and means nothing when has_blowdown_enthalpies() is false.
  If97StateTable state_enthalpy{};
  If97StateTable state_flow{};
  // Section tables: only entries 21..25 are used.
  If97StateTable state_quality{};
  If97StateTable section_enthalpy_drop{};
  If97StateTable section_power{};

  double boiler_efficiency = 0;
  double turbine_efficiency = 0;
  double generator_efficiency = 0;
  std::array<double, HEATER_COUNT + 1> leakoff_flow{};  // entries 1..4
  double reheat_flag = 0;
  double heater_temp_limit = 0;
  double hot_reheat_pressure = 0;
  double hot_reheat_temperature = 0;
  double hot_reheat_enthalpy = 0;
  double flash_fraction = 0;
  // Absent when the blowdown pressure is at or above the critical pressure.
  std::optional<double> blowdown_return_enthalpy;
  double generator_output = 0;
  double boiler_heat_input = 0;
  double reheat_heat_input = 0;
  double gross_heat_rate = 0;

  // The field values the plant was loaded from (entry k is field k); a recalculation takes
  // them with the heater pressures of state_pressure[1..4].
  std::array<float, TEMPERATURE_LIMIT + 1> field_value{};

  bool has_reheat() const { return reheat_flag == 1; }
  // Heater k (1..4) is in service when its pressure is not 0.
  bool has_heater(int k) const { return state_pressure[k] != 0; }
  // The blowdown leaves a drum as saturated liquid: state 16's enthalpy and the blowdown
  // return enthalpy exist.
  bool has_blowdown_enthalpies() const { return blowdown_return_enthalpy.has_value(); }
};

//! Copies field values 1..20 into the plant inputs, as load_plant_inputs does (field_value[k]
//! is field k, entry 0 unused; at least 21 entries). Throws If97CycleError.
void load_plant_inputs_if97(std::span<const float> field_value, If97Balance& balance);

//! Computes the whole cycle from the loaded inputs and the current heater pressures, as
//! run_heat_balance does; the optimizer recalculates a plant at new heater pressures so. Throws
//! If97CycleError.
void run_heat_balance_if97(If97Balance& balance);

//! The plant inputs loaded from the field values and calculated once. Throws If97CycleError.
If97Balance run_heat_balance_if97(std::span<const float> field_value);

}  // namespace heatbal
