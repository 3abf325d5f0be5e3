#pragma once
// The program's run-time errors. Every failing console, file or arithmetic operation raises a
// RunTimeError at the point of failure; the driver catches it in one place and shows the report.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace heatbal {

// The messages of the error report, exactly as the report shows them.
inline constexpr const char* MSG_ILLEGAL_FUNCTION_CALL = "Illegal function call";
inline constexpr const char* MSG_FILE_NOT_FOUND = "File not found";
inline constexpr const char* MSG_INPUT_PAST_END = "Input past end of file";
inline constexpr const char* MSG_OVERFLOW = "Overflow";
inline constexpr const char* MSG_DIVISION_BY_ZERO = "Division by zero";
inline constexpr const char* MSG_NO_CONVERGENCE = "Iteration did not converge";

// Where a failure arose. The report names the module (8 characters) and an address
// "ssss:oooo": the segment is the module's number below, the offset the code of the failing
// operation within that module (each module lists its codes next to the code that raises them).
enum class Module : std::uint16_t {
  driver = 1,
  console = 2,
  form = 3,
  steam = 4,
  balance = 5,
  report = 6,
};

struct ErrorSite {
  Module module;
  std::uint16_t operation;
};

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(std::string message, ErrorSite site)
      : std::runtime_error(std::move(message)), site_(site) {}

  const ErrorSite& site() const noexcept { return site_; }

  // Module name blank-padded to 8 characters, e.g. "BALANCE ".
  std::string module_name() const;
  // Address "ssss:oooo" in upper-case hexadecimal, e.g. "0005:010D".
  std::string address() const;
  // "<message> in module <module_name> at address <address>", the report's first line.
  std::string report_line() const;

 private:
  ErrorSite site_;
};

}  // namespace heatbal
