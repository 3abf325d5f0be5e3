#include "diagram/diagram_input_from.hpp"

#include <initializer_list>
#include <utility>

#include "heatbal/plant_model.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal::diagram {

namespace {

using Member = std::optional<double> StateValues::*;

// Copies entries of one model table (float for the fits, double for IF97) into one value of
// the listed states.
template <typename Table>
void copy_entries(DiagramInput& input, const Table& table, Member value,
                  std::initializer_list<int> states) {
  for (const int state : states) input.state[state].*value = table[state];
}

template <typename Table>
void copy_range(DiagramInput& input, const Table& table, Member value, int first, int last) {
  for (int state = first; state <= last; ++state) input.state[state].*value = table[state];
}

void drop_state(DiagramInput& input, int state) {
  input.state[state] = StateValues{};
}

// Both balances have the same tables and scalars, so one reading serves both.
template <typename Balance>
DiagramInput input_from(const Balance& plant, std::string plant_name, std::string property_model) {
  DiagramInput input;
  copy_range(input, plant.state_pressure, &StateValues::pressure, 1, 5);
  copy_entries(input, plant.state_pressure, &StateValues::pressure, {17, 20});
  copy_range(input, plant.state_pressure, &StateValues::pressure, 21, 25);

  copy_range(input, plant.state_temperature, &StateValues::temperature, 11, 15);
  copy_entries(input, plant.state_temperature, &StateValues::temperature, {17, 20});
  copy_range(input, plant.state_temperature, &StateValues::temperature, 21, 25);

  copy_range(input, plant.state_enthalpy, &StateValues::enthalpy, 1, 4);
  copy_range(input, plant.state_enthalpy, &StateValues::enthalpy, 6, 9);
  copy_range(input, plant.state_enthalpy, &StateValues::enthalpy, 11, 17);
  copy_entries(input, plant.state_enthalpy, &StateValues::enthalpy, {19, 20});
  copy_range(input, plant.state_enthalpy, &StateValues::enthalpy, 21, 25);

  copy_range(input, plant.state_flow, &StateValues::flow, 1, 5);
  copy_range(input, plant.state_flow, &StateValues::flow, 15, 18);
  copy_entries(input, plant.state_flow, &StateValues::flow, {20});

  copy_range(input, plant.state_quality, &StateValues::quality, 21, 25);
  copy_range(input, plant.section_power, &StateValues::section_power, 21, 25);

  for (int k = 1; k <= HEATERS; ++k) {
    input.heater_present[k] = plant.state_pressure[k] != 0;
    if (!input.heater_present[k]) {
      drop_state(input, k);
      drop_state(input, 20 + k);
    } else if (plant.leakoff_flow[k] != 0) {
      input.leakoff_flow[k] = plant.leakoff_flow[k];
    }
  }
  // The drain lines of absent closed heaters.
  if (!input.heater_present[1]) drop_state(input, 6);
  if (!input.heater_present[2]) drop_state(input, 7);
  if (!input.heater_present[4]) drop_state(input, 8);
  if (!input.heater_present[1] && !input.heater_present[2]) drop_state(input, 9);
  // Without leak-off steam there is no leak-off line.
  if (plant.state_flow[18] == 0) {
    drop_state(input, 18);
    drop_state(input, 19);
  }

  input.generator_output = plant.generator_output;
  input.gross_heat_rate = plant.gross_heat_rate;
  input.boiler_heat_input = plant.boiler_heat_input;
  input.reheat = plant.reheat_flag == 1;
  if (input.reheat) {
    input.reheat_heat_input = plant.reheat_heat_input;
    input.hot_reheat_pressure = plant.hot_reheat_pressure;
    input.hot_reheat_temperature = plant.hot_reheat_temperature;
    input.hot_reheat_enthalpy = plant.hot_reheat_enthalpy;
  }
  if (input.heater_present[3]) input.flash_fraction = plant.flash_fraction;
  input.plant_name = std::move(plant_name);
  input.property_model = std::move(property_model);
  return input;
}

}  // namespace

DiagramInput diagram_input_from(const PlantModel& plant, std::string plant_name,
                                std::string property_model) {
  return input_from(plant, std::move(plant_name), std::move(property_model));
}

DiagramInput diagram_input_from(const If97Balance& plant, std::string plant_name,
                                std::string property_model) {
  DiagramInput input = input_from(plant, std::move(plant_name), std::move(property_model));
  // Above the critical pressure the blowdown has no saturated-liquid state.
  if (!plant.has_blowdown_enthalpies()) input.state[16].enthalpy.reset();
  return input;
}

}  // namespace heatbal::diagram
