#pragma once
// Coordinate search over the heater pressures for the lowest gross heat rate.
//
// Pass after pass, each heater in service (heater 1 first) is raised in steps of a factor 1.1
// while the heat rate falls; when not even the first raise helps, it is lowered step by step
// instead; a trial that cannot be calculated counts as not better. The search has settled when
// a pass ends with exactly the heat rate of the pass before; it stops at pass 10 at the latest.
// A heater temperature limit (plant heater_temp_limit, 0 = none) keeps a raised heater's
// saturation temperature, less 10 F, below the limit.
//
//   heatbal::CalculationContext context;
//   heatbal::PlantModel plant = heatbal::calculate_balance(field_values, context);
//   heatbal::OptimizerResult result = heatbal::optimize_extraction_pressures(plant, context);
//   // result.final_balance.gross_heat_rate, result.passes, result.settled
//
// The search is the same for every property model: the types below are templates over the
// balance, and the balance computed with IF97 properties has its own search
// (if97_cycle/if97_optimizer.hpp) with the same steps, order, stop rule and pass limit.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "heatbal/calculation_context.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal {

inline constexpr float PRESSURE_STEP_FACTOR = 1.1f;
inline constexpr int PASS_LIMIT = 10;

// Which way a trial moved its heater's pressure.
enum class TrialDirection { raise, lower };

// The number type a balance holds its values in: float for PlantModel, double for a balance
// computed with IF97 properties.
template <typename Balance>
using BalanceNumber = std::remove_cvref_t<decltype(std::declval<const Balance&>().gross_heat_rate)>;

// One trial balance of the search, after it has been calculated or has failed.
template <typename Balance>
struct BasicOptimizerTrial {
  using Number = BalanceNumber<Balance>;
  int pass = 0;    // 1 for the first pass
  int heater = 0;  // 1..4
  TrialDirection direction = TrialDirection::raise;
  Number pressure = 0;              // the heater's trial pressure, psia
  std::optional<Number> heat_rate;  // the trial's gross heat rate, Btu/kWh; none when it failed
  bool improved = false;            // lower than the heat rate it was compared with, so kept
  // The trial could not be calculated (a run-time error): it counts as no improvement.
  bool failed = false;
  std::string error_report;          // the failure's report line, when it failed
  const Balance* balance = nullptr;  // the trial's whole balance, valid during the call; none
                                     // when it failed
};

// The end of one pass: its heat rate and the balance at the pressures the search keeps, which
// is what the pass's report shows.
template <typename Balance>
struct BasicOptimizerPass {
  int number = 0;  // 1 for the first pass
  BalanceNumber<Balance> heat_rate = 0;
  const Balance* kept_balance;  // valid during the call
};

// Told of every trial and every pass as the search goes; the default does nothing.
template <typename Balance>
class BasicOptimizerObserver {
 public:
  virtual ~BasicOptimizerObserver() = default;
  virtual void on_trial(const BasicOptimizerTrial<Balance>& /*trial*/) {}
  virtual void on_pass(const BasicOptimizerPass<Balance>& /*pass*/) {}
};

template <typename Balance>
struct BasicOptimizerResult {
  int passes = 0;
  std::vector<BalanceNumber<Balance>> pass_heat_rate;  // element 0 is pass 1
  bool settled = true;      // false when the search stopped at the pass limit
  int trial_balances = 0;   // balances calculated for trials (not the passes' reports)
  Balance final_balance{};  // the balance at the kept pressures
};

// The search over the fits' balance.
using OptimizerTrial = BasicOptimizerTrial<PlantModel>;
using OptimizerPass = BasicOptimizerPass<PlantModel>;
using OptimizerObserver = BasicOptimizerObserver<PlantModel>;
using OptimizerResult = BasicOptimizerResult<PlantModel>;

// Searches from the plant's current heater pressures; the plant must have been calculated. The
// plant is the search's working state: on return it holds the kept heater pressures and heat
// rate, and the other tables of the last trial calculated (the starting values of a further
// calculation). A trial that cannot be calculated is no improvement in its direction: the
// search goes on from the last pressure it calculated, and ends on the best plant it did.
OptimizerResult optimize_extraction_pressures(PlantModel& plant, CalculationContext& context,
                                              OptimizerObserver* observer = nullptr);

// A copy of the plant recalculated at its current heater pressures, so that every column, the
// output and the heat rate belong together.
PlantModel balance_at_kept_pressures(const PlantModel& plant, CalculationContext& context);

}  // namespace heatbal
