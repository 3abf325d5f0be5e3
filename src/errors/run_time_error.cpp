/*
 * Formats a run-time error as one line: its message, the blank-padded module name and a
 * hexadecimal address made of the module's and the operation's numbers.
 */
#include "heatbal/run_time_error.hpp"

#include <cstdio>

namespace heatbal {

std::string RunTimeError::module_name() const {
  const char* name = "";
  switch (site_.module) {
    case Module::driver:
      name = "DRIVER";
      break;
    case Module::console:
      name = "CONSOLE";
      break;
    case Module::form:
      name = "FORM";
      break;
    case Module::steam:
      name = "STEAM";
      break;
    case Module::balance:
      name = "BALANCE";
      break;
    case Module::report:
      name = "REPORT";
      break;
  }
  std::string padded(name);
  // Names fill eight columns: FORM gains four blanks, and a module value without a case gives
  // eight blanks.
  padded.resize(8, ' ');
  return padded;
}

std::string RunTimeError::address() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(site_.module),
                static_cast<unsigned>(site_.operation));
  return text;
}

std::string RunTimeError::report_line() const {
  return std::string(what()) + " in module " + module_name() + " at address " + address();
}

}  // namespace heatbal
