#pragma once
// The run-time error report shown on the console when an operation fails.

#include <string_view>

#include "console/console.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal {

inline constexpr const char* CLOSING_RETURN_TO_SYSTEM = "Hit any key to return to system";
inline constexpr const char* CLOSING_REVISE_DATA = "Hit any key to revise the data";

// A line end; "<message> in module <name> at address <ssss:oooo>"; a line end, an empty line and
// the closing text; after a short pause the keyboard is emptied and one key awaited; a line end.
// A cause, when given ("condenser pressure (field 9) is 0"), stands as "Cause: ..." two rows
// below the closing text, where the report writes nothing, when the screen has that row.
void show_error_report(Console& console, const RunTimeError& error, std::string_view closing,
                       std::string_view cause = {});

// The same report for a problem that is no run-time error (a form that lacks a plant field):
// `line` stands where the report line does.
void show_problem_report(Console& console, std::string_view line, std::string_view closing,
                         std::string_view cause = {});

}  // namespace heatbal
