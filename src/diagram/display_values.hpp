#pragma once
// The numbers of a diagram as shown: converted to the chosen units and rounded for display.

#include <string>
#include <string_view>

#include "diagram/diagram_options.hpp"
#include "heatbal/unit_factors.hpp"

namespace heatbal::diagram {

enum class Quantity {
  flow,                    // lb/h
  pressure,                // psia
  temperature,             // F
  enthalpy,                // Btu/lb
  quality,                 // fraction
  power,                   // kW
  heat_rate,               // Btu/kWh
  heat_input,              // Btu/h
  fraction,                // plain fraction
  condenser_pressure,      // psia, shown in inches of mercury absolute (SI: kPa)
  temperature_difference,  // F (a TTD or DCA): SI in kelvin, without the offset
};

// Psia per inch of mercury, the factor the program reads the condenser pressure with.
inline constexpr double PSIA_PER_INCH_OF_MERCURY = 0.49115;

// Exact conversion factors to SI.
using unit_factors::BAR_PER_PSI;
using unit_factors::KG_PER_LB;
using unit_factors::KJ_PER_BTU;
using unit_factors::KJ_PER_KG_PER_BTU_PER_LB;
using unit_factors::SECONDS_PER_HOUR;

// A value in the plant model's US customary unit, in the chosen units.
double converted(Quantity quantity, double us_value, Units units);

// Decimals shown: flows 0 (SI 2), pressures 1 (SI 2), temperatures and enthalpies 1, quality 3,
// powers, heat rate and heat input 0, fractions 4.
int display_decimals(Quantity quantity, Units units);

// The value rounded to that many decimals as the text report rounds (on its 16-digit decimal
// expansion, halves away from zero), with an ASCII minus, no thousands separator and no
// negative zero. A value whose rounded magnitude reaches 1e9 is written in exponent form with
// six significant digits ("1.23457e+09") so that it fits its label.
std::string rounded_text(double value, int decimals);

// A US customary value as the diagram shows it in the chosen units.
std::string display_text(Quantity quantity, double us_value, Units units);

// A large value with thousands separators and no more significant digits than `digits` (the
// digits the value carries), rounded as rounded_text rounds: 586855360 with 6 digits is
// "586,855,000"; never more than nine significant digits (3045440123 with 15 digits is
// "3,045,440,120"). From 1e15 on the value is in rounded_text's exponent form.
std::string grouped_text(double value, int digits);

// The unit's name, e.g. "psia", "bar", "kJ/kg"; empty for plain numbers.
std::string_view unit_name(Quantity quantity, Units units);

// The letter that marks the quantity in a state's label block: m, p, T, h, x.
std::string_view quantity_symbol(Quantity quantity);

// The quantity's name for the legend, e.g. "pressure".
std::string_view quantity_name(Quantity quantity);

}  // namespace heatbal::diagram
