#include "diagram/diagram_input_from.hpp"

#include <cmath>
#include <utility>

#include "heatbal/document/state_catalogue.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/plant_model.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal::diagram {

namespace {

using Tables = document::ClassicTables;

void drop_state(DiagramInput& input, int state) {
  input.state[state] = StateValues{};
}

// A closed heater's drain leaves this much above the feedwater entering it: the model forms
// the drain's enthalpy as that of liquid at this temperature.
constexpr double DRAIN_ABOVE_ENTERING_FEEDWATER = 10;

// The flows of the lines that carry no flow in the balance's tables, as the balance's own mass
// balance gives them (in double, from the stored values), and the temperatures and differences
// of the closed heaters. `saturation_temperature` is the property model's.
template <typename Saturation>
void add_derived_values(DiagramInput& input, const Tables& plant,
                        Saturation saturation_temperature) {
  const auto flow = [&](int state) { return plant.flow[static_cast<std::size_t>(state)]; };
  const auto leakoff = [&](int k) { return plant.leakoff_flow[static_cast<std::size_t>(k)]; };
  const double flash = input.heater_present[3] ? plant.flash_fraction : 0;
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
    return plant.temperature[static_cast<std::size_t>(state)];
  };
  const struct {
    int drain;
    int entering;
  } drains[] = {{State::Heater1Drain, State::Heater2Outlet},
                {State::Heater2Drain, State::Heater3Outlet},
                {State::Heater4Drain, State::Condensate},
                {State::OpenHeaterDrains, State::Heater3Outlet}};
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
  } closed[] = {{1, State::Feedwater, State::Heater2Outlet, State::Heater1Drain},
                {2, State::Heater2Outlet, State::Heater3Outlet, State::Heater2Drain},
                {4, State::Heater4Outlet, State::Condensate, State::Heater4Drain}};
  for (const auto& heater : closed) {
    if (!input.heater_present[heater.heater]) continue;
    input.heater[heater.heater].terminal_difference =
        static_cast<double>(
            saturation_temperature(plant.pressure[static_cast<std::size_t>(heater.heater)])) -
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

// Every value the catalogue gives a state, from the document's tables.
DiagramInput input_from(const Tables& plant, std::string plant_name, std::string property_model) {
  DiagramInput input;
  for (const document::CatalogueEntry& entry : document::STATE_CATALOGUE) {
    const auto n = static_cast<std::size_t>(entry.state);
    StateValues& state = input.state[n];
    if (entry.values.pressure) state.pressure = plant.pressure[n];
    if (entry.values.temperature) state.temperature = plant.temperature[n];
    if (entry.values.enthalpy) state.enthalpy = plant.enthalpy[n];
    if (entry.values.flow) state.flow = plant.flow[n];
    if (entry.values.section) {
      state.quality = plant.quality[n];
      state.section_power = plant.section_power[n];
    }
  }

  for (int k = 1; k <= HEATERS; ++k) {
    input.heater_present[k] = plant.has_heater(k);
    if (!input.heater_present[k]) {
      drop_state(input, State::heater(k));
      drop_state(input, State::extraction(k));
    } else if (plant.leakoff_flow[static_cast<std::size_t>(k)] != 0) {
      input.leakoff_flow[k] = plant.leakoff_flow[static_cast<std::size_t>(k)];
    }
  }
  // The drain lines of absent closed heaters.
  if (!input.heater_present[1]) drop_state(input, State::Heater1Drain);
  if (!input.heater_present[2]) drop_state(input, State::Heater2Drain);
  if (!input.heater_present[4]) drop_state(input, State::Heater4Drain);
  if (!input.heater_present[1] && !input.heater_present[2]) {
    drop_state(input, State::OpenHeaterDrains);
  }
  // Without leak-off steam there is no leak-off line.
  if (plant.flow[State::LeakoffTotal] == 0) {
    drop_state(input, State::LeakoffTotal);
    drop_state(input, State::Leakoff);
  }

  drop_quality_of_superheated_states(input);

  input.generator_output = plant.generator_output;
  input.boiler_efficiency = plant.boiler_efficiency;
  input.generator_efficiency = plant.generator_efficiency;
  input.gross_heat_rate = plant.gross_heat_rate;
  input.boiler_heat_input = plant.boiler_heat_input;
  input.reheat = plant.has_reheat();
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

DiagramInput diagram_input_from(const document::BalanceDocument& balance, std::string plant_name) {
  const Tables& plant = *balance.classic;
  if (balance.property_model == document::PropertyModel::fits) {
    DiagramInput input = input_from(plant, std::move(plant_name), "fits");
    // The fits' tables are floats widened: narrowing gives the stored pressure back.
    add_derived_values(input, plant, [](double p) { return sat_temp(static_cast<float>(p)); });
    return input;
  }
  DiagramInput input = input_from(plant, std::move(plant_name), "IAPWS-IF97");
  add_derived_values(input, plant, [](double p) { return if97::us::saturation_temperature(p); });
  input.significant_digits = 15;
  // Above the critical pressure the blowdown has no saturated-liquid state.
  if (!plant.blowdown_return_enthalpy) input.state[State::Blowdown].enthalpy.reset();
  return input;
}

}  // namespace heatbal::diagram
