#include "steam/newton_iteration.hpp"

#include <cmath>

#include "steam/extended_math.hpp"
#include "steam/turbine_section.hpp"

namespace heatbal {

namespace {

constexpr ErrorSite at(std::uint16_t code) {
  return ErrorSite{Module::steam, code};
}

}  // namespace

float NewtonIteration::shifted(float x) const {
  return store(ext(x) + lit(DIFF_STEP), at(sites_.shifted_argument));
}

bool NewtonIteration::advance(float& x, float r0, float r1) {
  const ext exact_step =
      checked_div(ext(r0), ext(r1) - ext(r0), at(sites_.division)) * lit(DIFF_STEP);
  if (std::isnan(exact_step)) throw RunTimeError(MSG_NO_CONVERGENCE, at(sites_.no_convergence));
  const float step = store(exact_step, at(sites_.step));
  x = store(ext(x) - ext(step), at(sites_.iterate));
  ++steps_;
  if (std::fabs(ext(step)) < std::fabs(lit(REL_TOL) * ext(x))) return true;
  if (steps_ >= MAX_NEWTON_STEPS) {
    throw RunTimeError(MSG_NO_CONVERGENCE, at(sites_.no_convergence));
  }
  return false;
}

}  // namespace heatbal
