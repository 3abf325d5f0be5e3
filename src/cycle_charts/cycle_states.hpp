#pragma once
// The state points of a balance as the cycle charts place them, in US units.

#include <array>
#include <string>
#include <vector>

#include "cycle_charts/steam_lines.hpp"
#include "heatbal/document/balance_document.hpp"

namespace heatbal::chart {

inline constexpr int CHART_STATES = 25;

// What the charts take from a balance: its states (psia, F, Btu/lb) and which parts of the
// plant exist.
struct BalanceStates {
  bool fits = true;  // the property fits' balance, whose enthalpies have the fits' zero
  std::array<double, CHART_STATES + 1> pressure{};
  std::array<double, CHART_STATES + 1> temperature{};
  std::array<double, CHART_STATES + 1> enthalpy{};
  std::array<bool, 5> heater{};  // entries 1..4
  bool reheat = false;
  double hot_reheat_pressure = 0;
  double hot_reheat_enthalpy = 0;
  double hot_reheat_temperature = 0;
};

// The states of a classic plant's document: the values the state catalogue gives each state
// (0 where a state has none), the heaters in service and the reheat.
BalanceStates balance_states(const document::BalanceDocument& balance);

enum class Phase { liquid, steam };

// The number given to the hot reheat state, which has none in the balance's tables.
inline constexpr int HOT_REHEAT = 0;

struct PlacedState {
  int number;         // state number, HOT_REHEAT for the hot reheat
  std::string label;  // "17", "HRH"
  Phase phase;
  double pressure;  // psia; 0 for a liquid state, which has none in the model
  SteamPoint point;
};

struct PlacedCycle {
  std::vector<PlacedState> states;  // in state number order, the hot reheat after 22
  // States that could not be placed (beyond IF97's range), e.g. "state 17".
  std::vector<std::string> left_out;

  const PlacedState* find(int number) const;
};

// Places the steam states (1-4, 17, 19, 20-25 as far as they exist, and the hot reheat): a
// fits balance's at the temperature and enthalpy its report shows, with the entropy IF97 gives
// at their pressure and temperature (wet steam: at their pressure and enthalpy); an IF97
// balance's at their pressure and enthalpy. The liquid states (drains 6-9 as far as their heaters
// exist, condensate and feedwater 11-15, and the blowdown 16 below the critical pressure) on the
// saturated-liquid line at their temperature. A fits balance's enthalpies are put on IF97's
// zero first.
PlacedCycle place_states(const BalanceStates& balance);

// The temperature of a heater drain (6, 7, 8 and 9): a closed heater's drain leaves 10 F above
// the feedwater entering it, as the balance has it.
double drain_temperature(const BalanceStates& balance, int state);

}  // namespace heatbal::chart
