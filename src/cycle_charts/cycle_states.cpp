#include "cycle_charts/cycle_states.hpp"

#include <optional>

#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/plant_model.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal::chart {

namespace {

namespace us = if97::us;

constexpr double DRAIN_TEMPERATURE_RISE = 10;  // F

template <typename Balance>
BalanceStates states_from(const Balance& balance, bool fits) {
  BalanceStates states;
  states.fits = fits;
  for (int i = 1; i <= CHART_STATES; ++i) {
    states.pressure[i] = balance.state_pressure[i];
    states.temperature[i] = balance.state_temperature[i];
    states.enthalpy[i] = balance.state_enthalpy[i];
  }
  for (int k = 1; k <= 4; ++k) states.heater[k] = balance.has_heater(k);
  states.reheat = balance.has_reheat();
  states.hot_reheat_pressure = balance.hot_reheat_pressure;
  states.hot_reheat_enthalpy = balance.hot_reheat_enthalpy;
  return states;
}

// What a fits enthalpy needs added to stand on IF97's zero: the fits have h = 0 for liquid
// water at 32 F, IF97 some 0.018 Btu/lb less.
double enthalpy_shift(const BalanceStates& balance) {
  return balance.fits ? us::saturated_liquid_enthalpy(32) : 0;
}

std::optional<PlacedState> steam_state(int number, std::string label, double p, double h) {
  try {
    const us::State state = us::state_ph(p, h);
    return PlacedState{number,
                       std::move(label),
                       Phase::steam,
                       p,
                       {state.entropy, state.temperature, state.enthalpy}};
  } catch (const if97::Error&) {
    return std::nullopt;
  }
}

std::optional<PlacedState> liquid_state(int number, double t) {
  try {
    const us::Saturation saturation = us::saturation_at_temperature(t);
    return PlacedState{
        number, std::to_string(number), Phase::liquid, 0, {saturation.sf, t, saturation.hf}};
  } catch (const if97::Error&) {
    return std::nullopt;
  }
}

}  // namespace

BalanceStates balance_states(const PlantModel& plant) {
  return states_from(plant, true);
}

BalanceStates balance_states(const If97Balance& balance) {
  return states_from(balance, false);
}

const PlacedState* PlacedCycle::find(int number) const {
  for (const PlacedState& state : states) {
    if (state.number == number) return &state;
  }
  return nullptr;
}

double drain_temperature(const BalanceStates& balance, int state) {
  const auto& t = balance.temperature;
  switch (state) {
    case State::Heater1Drain:
      return t[State::Heater2Outlet] + DRAIN_TEMPERATURE_RISE;
    case State::Heater2Drain:
    case State::OpenHeaterDrains:
      return t[State::Heater3Outlet] + DRAIN_TEMPERATURE_RISE;
    case State::Heater4Drain:
      return t[State::Condensate] + DRAIN_TEMPERATURE_RISE;
    default:
      return 0;
  }
}

PlacedCycle place_states(const BalanceStates& balance) {
  PlacedCycle cycle;
  const double shift = enthalpy_shift(balance);
  const auto& p = balance.pressure;
  const auto& h = balance.enthalpy;
  const auto add = [&](int number, std::optional<PlacedState> state) {
    if (state) {
      cycle.states.push_back(std::move(*state));
    } else {
      cycle.left_out.push_back(number == HOT_REHEAT ? std::string("the hot reheat")
                                                    : "state " + std::to_string(number));
    }
  };
  const auto add_steam = [&](int number) {
    add(number, steam_state(number, std::to_string(number), p[number], h[number] + shift));
  };
  const auto add_liquid = [&](int number, double t) { add(number, liquid_state(number, t)); };

  for (int k = 1; k <= 4; ++k) {
    if (balance.heater[k]) add_steam(State::heater(k));
  }
  if (balance.heater[1]) add_liquid(State::Heater1Drain, drain_temperature(balance, 6));
  if (balance.heater[2]) add_liquid(State::Heater2Drain, drain_temperature(balance, 7));
  if (balance.heater[4]) add_liquid(State::Heater4Drain, drain_temperature(balance, 8));
  if (balance.heater[1] || balance.heater[2]) {
    add_liquid(State::OpenHeaterDrains, drain_temperature(balance, 9));
  }
  for (int number = State::Condensate; number <= State::Feedwater; ++number) {
    add_liquid(number, balance.temperature[number]);
  }
  if (p[State::BoilerOutlet] < critical_pressure()) {
    try {
      const us::Saturation drum = us::saturation_at_pressure(p[State::BoilerOutlet]);
      cycle.states.push_back(
          {State::Blowdown, "16", Phase::liquid, 0, {drum.sf, drum.temperature, drum.hf}});
    } catch (const if97::Error&) {
      cycle.left_out.push_back("state 16");
    }
  }
  add_steam(State::BoilerOutlet);
  // The leak-off steam has the boiler outlet's state; the tables hold its enthalpy alone.
  add(State::Leakoff,
      steam_state(State::Leakoff, "19", p[State::BoilerOutlet], h[State::Leakoff] + shift));
  add_steam(State::TurbineInlet);
  for (int number = State::Extraction1; number <= State::Exhaust; ++number) {
    const bool exists = number == State::Exhaust || balance.heater[number - State::TurbineInlet];
    if (!exists) continue;
    add_steam(number);
    if (number == State::Extraction2 && balance.reheat) {
      add(HOT_REHEAT, steam_state(HOT_REHEAT, "RH", balance.hot_reheat_pressure,
                                  balance.hot_reheat_enthalpy + shift));
    }
  }
  return cycle;
}

}  // namespace heatbal::chart
