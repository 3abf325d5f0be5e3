#pragma once
// A plant field on a chart axis: its name, and its values in the chart's units.

#include <string>

#include "heatbal/chart/cycle_charts.hpp"
#include "heatbal/chart/sweep_chart.hpp"

namespace heatbal::chart {

// The field's value in the chosen units: temperatures in F or degrees C, pressures in psia or
// bar, the pressure drop in psi or bar, the main steam flow in lb/h or kg/s, the condenser
// pressure in inches of mercury or kPa; fractions, flags and fields beyond the plant data as
// they stand.
double shown_field_value(int field, double value, ChartUnits units);

// The unit of shown_field_value; empty for a fraction, a flag or a field beyond the plant data.
std::string field_unit(int field, ChartUnits units);

// "Heater 1 pressure, psia (field 11)"; "Boiler efficiency (field 6)".
std::string field_axis_title(int field, ChartUnits units);

// "heater 1 pressure"; "field 33" for a field beyond the plant data.
std::string field_name(int field);

// The shown value with its unit: "420 psia", "0.88", "480000 lb/h", "-12.5 °C".
std::string field_value_text(int field, double value, ChartUnits units);

// The same for a swept field or plant file key: a key's values stand in the plant's own units
// (the chart's), named by the key ("heater.3.ttd, F").
double shown_field_value(const SweptField& swept, double value, ChartUnits units);
std::string field_axis_title(const SweptField& swept, ChartUnits units);
std::string field_name(const SweptField& swept);
std::string field_value_text(const SweptField& swept, double value, ChartUnits units);

}  // namespace heatbal::chart
