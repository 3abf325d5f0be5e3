#pragma once
// The forward-difference Newton iteration of the turbine section, bounded: an iteration that
// has not met its tolerance after MAX_NEWTON_STEPS steps, or whose step is not a number, is
// reported as not converging instead of running for ever. Internal to the steam subsystem.

#include <cstdint>

#include "heatbal/calculation_context.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal {

// Plant states need a few steps. Near the critical pressure, where the fits fold over, the
// iteration can wander for well over a thousand steps before it settles (cases of some 1600
// steps are known); the bound lies far above those so that every such case keeps its result,
// and still ends a wandering iteration within milliseconds.
inline constexpr int MAX_NEWTON_STEPS = 10000;

// Operation codes of one iteration's failing operations (module STEAM).
struct NewtonSites {
  std::uint16_t shifted_argument;  // x + DIFF_STEP beyond the single range
  std::uint16_t division;          // equal residuals at x and x + DIFF_STEP
  std::uint16_t step;              // step beyond the single range
  std::uint16_t iterate;           // x - step beyond the single range
  std::uint16_t no_convergence;    // step bound reached, or a step that is not a number
};

// With the fast evaluation the step and the new iterate are formed in double wherever that
// provably gives the extended evaluation's floats (see newton_iteration.cpp), and in extended
// precision otherwise.
class NewtonIteration {
 public:
  explicit NewtonIteration(const NewtonSites& sites,
                           PropertyEvaluation evaluation = default_property_evaluation())
      : sites_(sites), evaluation_(evaluation) {}

  // The argument at which the second residual is taken: x + DIFF_STEP, rounded when passed.
  float shifted(float x) const;

  // Applies the step from the residuals r0 at x and r1 at shifted(x):
  // step = r0 / (r1 - r0) x DIFF_STEP, x = x - step. Returns true when |step| < |REL_TOL x|
  // with the new x.
  bool advance(float& x, float r0, float r1);

 private:
  float step_from(float r0, float r1) const;
  float iterate_after(float x, float step) const;

  NewtonSites sites_;
  PropertyEvaluation evaluation_;
  int steps_ = 0;
};

}  // namespace heatbal
