#include "diagram/diagram_input_from.hpp"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "heatbal/if97/us.hpp"
#include "heatbal/plant_model.hpp"
#include "if97_cycle/if97_balance.hpp"
#include "steam/steam_properties.hpp"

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

// A closed heater's drain leaves this much above the feedwater entering it: the model forms
// the drain's enthalpy as that of liquid at this temperature.
constexpr double DRAIN_ABOVE_ENTERING_FEEDWATER = 10;

// The flows of the lines that carry no flow in the balance's tables, as the balance's own mass
// balance gives them (in double, from the stored values), and the temperatures and differences
// of the closed heaters. `saturation_temperature` is the property model's.
template <typename Balance, typename Saturation>
void add_derived_values(DiagramInput& input, const Balance& plant,
                        Saturation saturation_temperature) {
  const auto flow = [&](int state) { return static_cast<double>(plant.state_flow[state]); };
  const auto leakoff = [&](int k) { return static_cast<double>(plant.leakoff_flow[k]); };
  const double flash = input.heater_present[3] ? static_cast<double>(plant.flash_fraction) : 0;
  const double blowdown = flow(16);
  // The condensate through heater 4: the feedwater less what enters the open heater.
  const double condensate = flow(15) - flow(1) - flow(2) - flow(3) - leakoff(1) - leakoff(2) -
                            leakoff(3) - flash * blowdown;
  input.state[11].flow = condensate;
  input.state[12].flow = condensate;
  input.state[13].flow = flow(15);
  input.state[14].flow = flow(15);
  const double heater_1_drain = flow(1) + leakoff(1);
  const double heaters_1_2_drains = heater_1_drain + flow(2) + leakoff(2);
  if (input.state[6].defined()) input.state[6].flow = heater_1_drain;
  if (input.state[7].defined()) input.state[7].flow = heaters_1_2_drains;
  if (input.state[9].defined()) input.state[9].flow = heaters_1_2_drains;
  if (input.state[8].defined()) {
    input.state[8].flow = flow(4) + leakoff(4) + (1 - flash) * blowdown;
  }
  if (input.heater_present[3]) input.flash_steam_flow = flash * blowdown;
  input.blowdown_liquid_flow = (1 - flash) * blowdown;
  input.second_line_flow = flow(20) - flow(1) - flow(2);
  // The leak-off of absent heaters is taken from the main steam but enters no heater.
  // The total was summed in the balance's own precision: a difference within its rounding is
  // no flow.
  constexpr double ROUNDING = 1e-6;
  if (flow(18) != 0) {
    const double taken = leakoff(1) + leakoff(2) + leakoff(3) + leakoff(4);
    const double leaving = flow(18) - taken;
    if (std::fabs(leaving) > ROUNDING * std::fabs(flow(18))) input.leakoff_leaving_cycle = leaving;
  }
  // The model keeps the feedwater at the main steam and blowdown flows whatever leaves the
  // cycle, so the condensate exceeds what reaches the condenser by that much: make-up water.
  const double into_condenser =
      flow(5) + (input.state[8].flow ? *input.state[8].flow : *input.blowdown_liquid_flow);
  const double makeup = condensate - into_condenser;
  if (std::fabs(makeup) > ROUNDING * std::fabs(flow(17))) input.condensate_makeup = makeup;

  // Drains, each as the model forms it from the feedwater entering its heater.
  const auto temperature = [&](int state) {
    return static_cast<double>(plant.state_temperature[state]);
  };
  const struct {
    int drain;
    int entering;
  } drains[] = {{6, 14}, {7, 13}, {8, 11}, {9, 13}};
  for (const auto& drain : drains) {
    if (input.state[drain.drain].defined()) {
      input.state[drain.drain].temperature =
          temperature(drain.entering) + DRAIN_ABOVE_ENTERING_FEEDWATER;
    }
  }
  // Closed heaters 1, 2 and 4: the feedwater leaving and entering, and the drain.
  const struct {
    int heater;
    int leaving;
    int entering;
    int drain;
  } closed[] = {{1, 15, 14, 6}, {2, 14, 13, 7}, {4, 12, 11, 8}};
  for (const auto& heater : closed) {
    if (!input.heater_present[heater.heater]) continue;
    input.heater[heater.heater].terminal_difference =
        static_cast<double>(saturation_temperature(plant.state_pressure[heater.heater])) -
        temperature(heater.leaving);
    input.heater[heater.heater].drain_approach =
        *input.state[heater.drain].temperature - temperature(heater.entering);
  }
}

// A state above saturation shows no quality: the model caps quality at 1 there.
void drop_quality_of_superheated_states(DiagramInput& input) {
  for (StateValues& state : input.state) {
    if (state.quality && *state.quality >= 1) state.quality.reset();
  }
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

  drop_quality_of_superheated_states(input);

  input.generator_output = plant.generator_output;
  input.boiler_efficiency = plant.boiler_efficiency;
  input.generator_efficiency = plant.generator_efficiency;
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
  DiagramInput input = input_from(plant, std::move(plant_name), std::move(property_model));
  add_derived_values(input, plant, [](float p) { return sat_temp(p); });
  return input;
}

DiagramInput diagram_input_from(const If97Balance& plant, std::string plant_name,
                                std::string property_model) {
  DiagramInput input = input_from(plant, std::move(plant_name), std::move(property_model));
  add_derived_values(input, plant, [](double p) { return if97::us::saturation_temperature(p); });
  input.significant_digits = 15;
  // Above the critical pressure the blowdown has no saturated-liquid state.
  if (!plant.has_blowdown_enthalpies()) input.state[16].enthalpy.reset();
  return input;
}

}  // namespace heatbal::diagram
