#pragma once
// Errors of the IF97 property functions. A state they cannot give a value for is reported by
// one of these, never by a NaN or an extrapolated number.

#include <stdexcept>

namespace heatbal::if97 {

// Base of every error of the property functions.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A state outside the range of the formulation (273.15 to 1073.15 K, 0 to 100 MPa), an
// enthalpy or entropy beyond the values the range allows at that pressure, or saturation asked
// above the critical point. The message names the state and the limit.
class RangeError : public Error {
 public:
  using Error::Error;
};

// An iteration that did not reach its tolerance; the message names the iteration and the state.
class ConvergenceError : public Error {
 public:
  using Error::Error;
};

}  // namespace heatbal::if97
