#pragma once
// The optimizer's own program-wide state.

#include <array>

namespace heatbal {

inline constexpr float PRESSURE_STEP_FACTOR = 1.1f;
inline constexpr int PASS_TABLE_SIZE = 10;

struct OptimizerState {
  float optimizer_pass = 0;  // 0 at the start, 1 for the first pass
  float heater_index = 0;
  float raise_steps = 0;
  std::array<float, 5> saved_pressure{};  // entries 1..4
  float saved_heat_rate = 0;
  float trial_sat_temp = 0;
  std::array<float, PASS_TABLE_SIZE + 1> pass_heat_rate{};  // entries 1..10; 0 never written
  // False when the search ended at the pass limit without settling.
  bool settled = true;
  // Heat balances the last search ran for its trials (the reports' balances not counted).
  int trial_balances = 0;
};

}  // namespace heatbal
