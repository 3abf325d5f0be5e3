#pragma once
// A failure of the core as the Python package raises it: what kind of error it is and what the
// program itself says about it. module.cpp turns it into the package's exception classes.

#include <optional>
#include <stdexcept>
#include <string>

#include "checks/error_cause.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal::python {

enum class FailureKind {
  run_time,    // a run-time error of the program: report line, module, address, cause
  cycle,       // the IF97 cycle could not be calculated
  usage,       // a request the program refuses (a field the form lacks, a bad case table)
  property,    // an IF97 property outside the formulation's range
  input,       // a case table that cannot be read
  plant_file,  // a plant file (or a setting of one) the reader refuses
  unsupported,
};

class CoreFailure : public std::runtime_error {
 public:
  CoreFailure(FailureKind failure_kind, std::string message)
      : std::runtime_error(message), kind(failure_kind) {}

  FailureKind kind;
  // Set for a run-time error of the program.
  std::string report_line;
  std::string module;   // e.g. "BALANCE"
  std::string address;  // e.g. "0005:010D"
  // What the calculation knew of the cause, if anything.
  std::string cause;
  int field = 0;
  int state = 0;
};

// The run-time error with its report line, and the cause when one is known.
CoreFailure run_time_failure(const RunTimeError& error, const std::optional<ErrorCause>& cause);

}  // namespace heatbal::python
