/*
 * Evaluates one steam property over arrays of states. A name is first turned into a function,
 * which is then applied point by point; a point that fails becomes NaN and is counted, and the
 * first failure is kept with its index and message.
 */
#include "core_if97.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"
#include "heatbal/if97/state.hpp"

namespace heatbal::python {

namespace {

double evaluate_one(If97Function function, double a, double b) {
  switch (function) {
    case If97Function::h_pt:
      return if97::properties_pt(a, b).enthalpy;
    case If97Function::s_pt:
      return if97::properties_pt(a, b).entropy;
    case If97Function::v_pt:
      return if97::properties_pt(a, b).specific_volume;
    case If97Function::cp_pt:
      return if97::properties_pt(a, b).isobaric_heat_capacity;
    case If97Function::t_ph:
      return if97::state_ph(a, b).temperature;
    case If97Function::t_ps:
      return if97::state_ps(a, b).temperature;
    case If97Function::psat_t:
      return if97::saturation_pressure(a);
    case If97Function::tsat_p:
      return if97::saturation_temperature(a);
  }
  // Reached only by a value that is none of the enumerators.
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// `function` is left untouched when the name is unknown, so the caller must test the result before
// using it.
bool if97_function_named(const std::string& name, If97Function& function) {
  static constexpr std::array<std::pair<const char*, If97Function>, 8> names{{
      {"h_pt", If97Function::h_pt},
      {"s_pt", If97Function::s_pt},
      {"v_pt", If97Function::v_pt},
      {"cp_pt", If97Function::cp_pt},
      {"t_ph", If97Function::t_ph},
      {"t_ps", If97Function::t_ps},
      {"psat_t", If97Function::psat_t},
      {"tsat_p", If97Function::tsat_p},
  }};
  for (const auto& [known, value] : names) {
    if (name == known) {
      function = value;
      return true;
    }
  }
  return false;
}

If97Outcome evaluate_if97(If97Function function, const double* a, const double* b, double* out,
                          std::size_t count, bool stop_at_failure) {
  If97Outcome outcome;
  for (std::size_t i = 0; i < count; ++i) {
    // A missing value stays missing, as numpy's own functions keep it.
    if (std::isnan(a[i]) || (b && std::isnan(b[i]))) {
      out[i] = std::numeric_limits<double>::quiet_NaN();
      continue;
    }
    try {
      // The 0.0 is a filler for a null `b`; the one-argument functions do not read it.
      out[i] = evaluate_one(function, a[i], b ? b[i] : 0.0);
    } catch (const if97::Error& error) {
      out[i] = std::numeric_limits<double>::quiet_NaN();
      // The old count is compared, so only the first failure is described: with failures at 3 and
      // 7, failed ends as 2 and first_failed stays 3.
      if (outcome.failed++ == 0) {
        outcome.first_failed = static_cast<std::int64_t>(i);
        outcome.first_message = error.what();
      }
      // The entries of `out` after this point are left unwritten.
      if (stop_at_failure) break;
    }
  }
  return outcome;
}

}  // namespace heatbal::python
