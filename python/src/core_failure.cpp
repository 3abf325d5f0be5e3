/*
 * Copies what a run-time error and its cause tell into the separate members of a CoreFailure.
 */
#include "core_failure.hpp"

namespace heatbal::python {

namespace {

// Undoes the blank padding to 8 characters: "BALANCE " becomes "BALANCE".
std::string without_padding(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

CoreFailure run_time_failure(const RunTimeError& error, const std::optional<ErrorCause>& cause) {
  CoreFailure failure(FailureKind::run_time,
                      cause ? error.report_line() + ": " + cause->text : error.report_line());
  failure.report_line = error.report_line();
  failure.module = without_padding(error.module_name());
  failure.address = error.address();
  // Without a cause the text stays empty and field and state stay 0.
  if (cause) {
    failure.cause = cause->text;
    failure.field = cause->field;
    failure.state = cause->state;
  }
  return failure;
}

}  // namespace heatbal::python
