#pragma once
// The text report of a plant balance: a stream table and a heater table that fit 100 columns,
// the turbine expansions and pumps, then the totals, every value with its unit.
//
//   for (const std::string& line : heatbal::plant_report_lines(balance, plant.title)) ...

#include <string>
#include <string_view>
#include <vector>

#include "heatbal/plant/plant_balance.hpp"

namespace heatbal {

// The widest line of the report.
inline constexpr std::size_t PLANT_REPORT_WIDTH = 100;

// The report's lines, without trailing blanks. `title` and the names in the balance are outside
// text: their control characters are escaped.
std::vector<std::string> plant_report_lines(const plant::PlantBalance& balance,
                                            std::string_view title);

// The report of an optimizer pass: the balance's report, a blank line and "Pass #N".
std::vector<std::string> plant_pass_report_lines(const plant::PlantBalance& balance,
                                                 std::string_view title, int pass);

}  // namespace heatbal
