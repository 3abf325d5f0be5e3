#include "cycle_charts/cycle_states.hpp"

#include <optional>

#include "heatbal/document/state_catalogue.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal::chart {

namespace {

namespace us = if97::us;

constexpr double DRAIN_TEMPERATURE_RISE = 10;  // F

// What a fits enthalpy needs added to stand on IF97's zero: the fits have h = 0 for liquid
// water at 32 F, IF97 some 0.018 Btu/lb less.
double enthalpy_shift(const BalanceStates& balance) {
  return balance.fits ? us::saturated_liquid_enthalpy(32) : 0;
}

// Steam at or this close above its saturation temperature [F], or with less enthalpy than
// saturated vapour, is wet steam, which the pressure and the temperature do not fix.
constexpr double SATURATION_TOLERANCE = 0.05;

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

// A fits steam state where the report shows it: at its temperature t and enthalpy h (on
// IF97's zero), with the entropy IF97 gives at its pressure and temperature. Wet steam (the
// report's exhaust at 92.0 F and quality 0.986, say) takes the entropy IF97 gives at its
// pressure and enthalpy. Without a temperature (t <= 0) the state stands at its pressure and
// enthalpy.
std::optional<PlacedState> reported_steam_state(int number, std::string label, double p, double t,
                                                double h) {
  if (!(t > 0)) return steam_state(number, std::move(label), p, h);
  try {
    bool wet = false;
    if (p < critical_pressure()) {
      const us::Saturation saturation = us::saturation_at_pressure(p);
      wet = t <= saturation.temperature + SATURATION_TOLERANCE || h < saturation.hg;
    }
    const double s = wet ? us::state_ph(p, h).entropy : us::entropy_pt(p, t);
    return PlacedState{number, std::move(label), Phase::steam, p, {s, t, h}};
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

BalanceStates balance_states(const document::BalanceDocument& balance) {
  const document::ClassicTables& tables = *balance.classic;
  BalanceStates states;
  states.fits = balance.property_model == document::PropertyModel::fits;
  for (const document::CatalogueEntry& entry : document::STATE_CATALOGUE) {
    const auto i = static_cast<std::size_t>(entry.state);
    if (entry.values.pressure) states.pressure[i] = tables.pressure[i];
    if (entry.values.temperature) states.temperature[i] = tables.temperature[i];
    if (entry.values.enthalpy) states.enthalpy[i] = tables.enthalpy[i];
  }
  for (int k = 1; k <= 4; ++k) states.heater[k] = tables.has_heater(k);
  states.reheat = tables.has_reheat();
  states.hot_reheat_pressure = tables.hot_reheat_pressure;
  states.hot_reheat_enthalpy = tables.hot_reheat_enthalpy;
  states.hot_reheat_temperature = tables.hot_reheat_temperature;
  return states;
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
  // A fits state stands at the temperature and enthalpy the report shows; an IF97 state, which
  // lies on IF97's surface, at its pressure and enthalpy.
  const auto placed_steam = [&](int number, std::string label, double pressure, double t,
                                double enthalpy) {
    return balance.fits ? reported_steam_state(number, std::move(label), pressure, t, enthalpy)
                        : steam_state(number, std::move(label), pressure, enthalpy);
  };
  const auto add_steam = [&](int number) {
    add(number, placed_steam(number, std::to_string(number), p[number], balance.temperature[number],
                             h[number] + shift));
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
  const double leakoff_t = balance.temperature[State::Leakoff] > 0
                               ? balance.temperature[State::Leakoff]
                               : balance.temperature[State::BoilerOutlet];
  add(State::Leakoff, placed_steam(State::Leakoff, "19", p[State::BoilerOutlet], leakoff_t,
                                   h[State::Leakoff] + shift));
  add_steam(State::TurbineInlet);
  for (int number = State::Extraction1; number <= State::Exhaust; ++number) {
    const bool exists = number == State::Exhaust || balance.heater[number - State::TurbineInlet];
    if (!exists) continue;
    add_steam(number);
    if (number == State::Extraction2 && balance.reheat) {
      add(HOT_REHEAT,
          placed_steam(HOT_REHEAT, "HRH", balance.hot_reheat_pressure,
                       balance.hot_reheat_temperature, balance.hot_reheat_enthalpy + shift));
    }
  }
  return cycle;
}

}  // namespace heatbal::chart
