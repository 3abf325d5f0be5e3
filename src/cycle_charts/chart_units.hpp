#pragma once
// The quantities of the cycle charts in the chosen units: values converted from the balance's
// US customary units, unit names, axis titles and pressure labels.

#include <string>

#include "heatbal/chart/cycle_charts.hpp"

namespace heatbal::chart {

double shown_temperature(double fahrenheit, ChartUnits units);
double shown_entropy(double btu_per_lb_r, ChartUnits units);
double shown_enthalpy(double btu_per_lb, ChartUnits units);
double shown_pressure(double psia, ChartUnits units);
double shown_heat_rate(double btu_per_kwh, ChartUnits units);

std::string temperature_unit(ChartUnits units);  // "F", "°C"
std::string entropy_unit(ChartUnits units);      // "Btu/(lb R)", "kJ/(kg K)"
std::string enthalpy_unit(ChartUnits units);     // "Btu/lb", "kJ/kg"
std::string pressure_unit(ChartUnits units);     // "psia", "bar"
std::string heat_rate_unit(ChartUnits units);    // "Btu/kWh", "kJ/kWh"

// "1450 psia", "59.1 psia", "0.737 psia", "100 bar": three significant digits, all the whole
// digits of a larger value.
std::string pressure_text(double psia, ChartUnits units);

// "US units" or "SI units".
std::string units_name(ChartUnits units);

}  // namespace heatbal::chart
