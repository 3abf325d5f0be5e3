/*
 * Converts the balance's US customary values to the chosen chart units and supplies the matching
 * unit names. The shown_ functions return their argument unchanged unless SI is chosen. The
 * pressure label takes its number and its unit name from the same units argument, so the two
 * cannot disagree.
 */
#include "cycle_charts/chart_units.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "heatbal/if97/us_units.hpp"
#include "heatbal/unit_factors.hpp"

namespace heatbal::chart {

namespace {

constexpr double BAR_PER_MPA = 10;
constexpr int SIGNIFICANT_DIGITS = 3;

bool si(ChartUnits units) {
  return units == ChartUnits::si;
}

}  // namespace

double shown_temperature(double fahrenheit, ChartUnits units) {
  return si(units) ? (fahrenheit - 32) / 1.8 : fahrenheit;
}

double shown_entropy(double btu_per_lb_r, ChartUnits units) {
  return si(units) ? if97::kj_per_kg_k_from_btu_per_lb_r(btu_per_lb_r) : btu_per_lb_r;
}

double shown_enthalpy(double btu_per_lb, ChartUnits units) {
  return si(units) ? if97::kj_per_kg_from_btu_per_lb(btu_per_lb) : btu_per_lb;
}

double shown_pressure(double psia, ChartUnits units) {
  return si(units) ? if97::mpa_from_psia(psia) * BAR_PER_MPA : psia;
}

double shown_heat_rate(double btu_per_kwh, ChartUnits units) {
  return si(units) ? btu_per_kwh * unit_factors::KJ_PER_BTU : btu_per_kwh;
}

std::string temperature_unit(ChartUnits units) {
  return si(units) ? "\u00b0C" : "F";
}

std::string entropy_unit(ChartUnits units) {
  return si(units) ? "kJ/(kg K)" : "Btu/(lb R)";
}

std::string enthalpy_unit(ChartUnits units) {
  return si(units) ? "kJ/kg" : "Btu/lb";
}

std::string pressure_unit(ChartUnits units) {
  return si(units) ? "bar" : "psia";
}

std::string heat_rate_unit(ChartUnits units) {
  return si(units) ? "kJ/kWh" : "Btu/kWh";
}

std::string pressure_text(double psia, ChartUnits units) {
  double value = shown_pressure(psia, units);
  int decimals = 0;
  // The logarithm below needs a positive value; zero or a negative one is printed with no
  // decimals.
  if (value > 0) {
    // Rounded to the significant digits first, so that 99.97 shows as 100, not 100.0.
    const auto whole_digits = [](double v) {
      return static_cast<int>(std::floor(std::log10(v))) + 1;
    };
    // The place value of the third significant digit: 59.14 has 2 whole digits, so unit is 0.1 and
    // the value rounds to 59.1; 0.737 has 0, so unit is 0.001.
    const double unit = std::pow(10.0, whole_digits(value) - SIGNIFICANT_DIGITS);
    if (whole_digits(value) <= SIGNIFICANT_DIGITS) value = std::round(value / unit) * unit;
    // Counted again after rounding, because 99.97 has become 100 and now has 3 whole digits, hence
    // no decimals.
    decimals = std::max(0, SIGNIFICANT_DIGITS - whole_digits(value));
  }
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return std::string(text) + " " + pressure_unit(units);
}

std::string units_name(ChartUnits units) {
  return si(units) ? "SI units" : "US units";
}

}  // namespace heatbal::chart
