#pragma once
// IAPWS-IF97 properties over arrays of states, in SI units (MPa, K, kJ/kg, kJ/(kg K), m3/kg),
// for the Python package's vectorised functions. A state the formulation cannot give a value
// for is NaN in the result and counted, or ends the call when the caller asks for that.

#include <cstddef>
#include <cstdint>
#include <string>

namespace heatbal::python {

enum class If97Function { h_pt, s_pt, v_pt, cp_pt, t_ph, t_ps, psat_t, tsat_p };

// Property names as the package spells them: "h_pt", ...; false for any other name.
bool if97_function_named(const std::string& name, If97Function& function);

// How the points that failed went.
struct If97Outcome {
  std::int64_t failed = 0;
  std::int64_t first_failed = -1;  // index of the first failed point
  std::string first_message;       // what the formulation said of it
};

// out[i] = f(a[i], b[i]) (b unused by one-argument functions). With `stop_at_failure` the
// loop ends at the first point that fails.
If97Outcome evaluate_if97(If97Function function, const double* a, const double* b, double* out,
                          std::size_t count, bool stop_at_failure);

}  // namespace heatbal::python
