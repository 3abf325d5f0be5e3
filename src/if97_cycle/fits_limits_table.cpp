#include "if97_cycle/fits_limits_table.hpp"

#include <array>
#include <cstdio>
#include <vector>

#include "if97_cycle/fits_comparison.hpp"

namespace heatbal {

namespace {

// Saturation from the low end of the condenser range to near the critical point [psia].
constexpr std::array<double, 11> SATURATION_PRESSURES = {0.1,  0.5,  1,    14.696, 100, 500,
                                                         1000, 1500, 2000, 2500,   3000};
// A few isobars of the superheated region [psia] and the temperatures along them [F].
constexpr std::array<double, 7> ISOBAR_PRESSURES = {14.696, 100, 500, 1000, 1500, 2000, 3000};
constexpr std::array<double, 5> ISOBAR_TEMPERATURES = {400, 600, 800, 1000, 1200};

// A signed difference with one decimal; one that rounds to zero shows as 0.0.
std::string difference_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.1f", value);
  const std::string shown = text;
  if (shown == "+0.0" || shown == "-0.0") return "0.0";
  return shown;
}

// A pressure or temperature as given: no trailing zeros (14.696, 0.1, 1000).
std::string plain_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// One markdown row of the cells; built by appending, which GCC 12 reads without a false
// overlap warning.
std::string table_row(const std::vector<std::string>& cells) {
  std::string row = "|";
  for (const std::string& cell : cells) {
    row += ' ';
    row += cell;
    row += " |";
  }
  row += '\n';
  return row;
}

std::string rule_row(std::size_t columns) {
  std::string rule = "|";
  for (std::size_t k = 0; k < columns; ++k) rule += "---|";
  rule += '\n';
  return rule;
}

std::string saturation_table() {
  std::string table = table_row({"Pressure, psia", "Saturation temperature, F",
                                 "Liquid enthalpy, Btu/lb", "Vapour enthalpy, Btu/lb"});
  table += rule_row(4);
  for (const SaturationComparison& row : compare_saturation(SATURATION_PRESSURES)) {
    table += table_row({plain_text(row.pressure), difference_text(row.temperature_difference()),
                        difference_text(row.liquid_enthalpy_difference()),
                        difference_text(row.vapor_enthalpy_difference())});
  }
  return table;
}

std::string superheat_table() {
  std::vector<std::string> heading{"Superheated steam enthalpy, Btu/lb"};
  for (const double t : ISOBAR_TEMPERATURES) heading.push_back(plain_text(t) + " F");
  std::string table = table_row(heading);
  table += rule_row(heading.size());
  const std::vector<SuperheatComparison> rows =
      compare_superheat(ISOBAR_PRESSURES, ISOBAR_TEMPERATURES);
  for (const double p : ISOBAR_PRESSURES) {
    std::vector<std::string> cells{plain_text(p) + " psia"};
    for (const double t : ISOBAR_TEMPERATURES) {
      // A temperature at or below saturation has no superheated row.
      std::string cell = "-";
      for (const SuperheatComparison& row : rows) {
        if (row.pressure == p && row.temperature == t) {
          cell = difference_text(row.enthalpy_difference());
        }
      }
      cells.push_back(cell);
    }
    table += table_row(cells);
  }
  return table;
}

}  // namespace

std::string fits_limits_table_markdown() {
  return saturation_table() + "\n" + superheat_table();
}

}  // namespace heatbal
