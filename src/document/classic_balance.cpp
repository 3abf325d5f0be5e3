/*
 * Calculates a plant's first heat balance from a form and, on request, searches from it for better
 * extraction pressures, with either of two steam models. The constructor runs the first balance
 * and keeps its document and warnings, or a failure in their place. The optimizer starts from the
 * working balance kept at construction, so it relies on a first calculation that succeeded.
 * Calculation errors of the model in use become CalculationFailure values here.
 */
#include "document/classic_balance.hpp"

#include <utility>

#include "checks/plausibility_rules.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/run_time_error.hpp"
#include "if97_cycle/if97_balance.hpp"
#include "if97_cycle/if97_optimizer.hpp"

namespace heatbal::document {

namespace {

// Serves both optimizers' results, which need only the same member names; document_of and
// check_balance_result are chosen by the type of the final balance.
template <typename Result>
OptimizedBalance optimized_of(const Result& result) {
  OptimizedBalance optimized;
  optimized.passes = result.passes;
  for (const auto heat_rate : result.pass_heat_rate) {
    optimized.pass_heat_rate.push_back(static_cast<double>(heat_rate));
  }
  optimized.settled = result.settled;
  optimized.final_balance = document_of(result.final_balance);
  optimized.warnings = check_balance_result(result.final_balance);
  return optimized;
}

// The optimizer's observer of the working balance that tells the listeners; none without one.
template <typename Balance, typename Optimize>
auto search(const std::vector<PassObserver*>& listeners, Optimize optimize) {
  // The observer lives on this stack frame, so the optimizer may use the pointer only until it
  // returns.
  PassDocuments<Balance> observer(listeners);
  return optimize(observer.empty() ? nullptr : &observer);
}

}  // namespace

// The working balance of the model, kept for the search.
struct ClassicBalance::Working {
  CalculationContext context;  // the fits' first balance's: its tables start every trial
  PlantModel fits;
  If97Balance if97;
};

ClassicBalance::ClassicBalance(SteamModel model, const ScreenForm& form)
    : model_(model), working_(std::make_unique<Working>()) {
  Working& w = *working_;
  if (model == SteamModel::if97) {
    try {
      w.if97 = run_heat_balance_if97(form.field_value);
    } catch (const If97CycleError& error) {
      // Construction still completes after a failure: failure_ is set, while first_ and warnings_
      // are left unassigned.
      failure_ = CalculationFailure{error.what(), std::nullopt};
      return;
    }
    first_ = document_from_if97(w.if97);
    warnings_ = check_balance_result(w.if97);
    return;
  }
  // On a model of its own: what a failure leaves in it tells how far the calculation came.
  try {
    load_plant_inputs(form.field_value, w.fits);
    run_heat_balance(w.fits, w.context);
  } catch (const RunTimeError& error) {
    run_time_error_ = error;
    failure_ = CalculationFailure{error.report_line(),
                                  find_error_cause(form.field_value, w.fits, error.site())};
    return;
  }
  first_ = document_from_fits(w.fits);
  warnings_ = check_balance_result(w.fits);
}

// Defaulted here, where Working is complete, because destroying or replacing working_ needs its
// full definition. A moved-from object has no working balance, so optimize must not be called on
// it.
ClassicBalance::~ClassicBalance() = default;
ClassicBalance::ClassicBalance(ClassicBalance&&) noexcept = default;
ClassicBalance& ClassicBalance::operator=(ClassicBalance&&) noexcept = default;

std::variant<OptimizedBalance, CalculationFailure> ClassicBalance::optimize(
    const std::vector<PassObserver*>& listeners) {
  Working& w = *working_;
  if (model_ == SteamModel::if97) {
    try {
      return optimized_of(search<If97Balance>(listeners, [&](If97OptimizerObserver* observer) {
        return optimize_extraction_pressures(w.if97, observer);
      }));
    } catch (const If97CycleError& error) {
      return CalculationFailure{error.what(), std::nullopt};
    }
  }
  try {
    return optimized_of(search<PlantModel>(listeners, [&](OptimizerObserver* observer) {
      return optimize_extraction_pressures(w.fits, w.context, observer);
    }));
  } catch (const RunTimeError& error) {
    // Replaces any earlier run-time error, but leaves failure_, first_ and warnings_ as they were,
    // so the first balance outlasts a failed search.
    run_time_error_ = error;
    return CalculationFailure{error.report_line(), std::nullopt};
  }
}

}  // namespace heatbal::document
