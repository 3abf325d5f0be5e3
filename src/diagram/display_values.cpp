#include "diagram/display_values.hpp"

#include <cmath>
#include <cstdio>

namespace heatbal::diagram {

double converted(Quantity quantity, double us_value, Units units) {
  if (units == Units::us) return us_value;
  switch (quantity) {
    case Quantity::flow:
      return us_value * KG_PER_LB / SECONDS_PER_HOUR;
    case Quantity::pressure:
      return us_value * BAR_PER_PSI;
    case Quantity::temperature:
      return (us_value - 32) / 1.8;
    case Quantity::enthalpy:
      return us_value * KJ_PER_KG_PER_BTU_PER_LB;
    case Quantity::heat_rate:
      return us_value * KJ_PER_BTU;
    case Quantity::heat_input:
      return us_value * KJ_PER_BTU / SECONDS_PER_HOUR;
    case Quantity::quality:
    case Quantity::power:
    case Quantity::fraction:
      return us_value;
  }
  return us_value;
}

int display_decimals(Quantity quantity, Units units) {
  switch (quantity) {
    case Quantity::flow:
      return units == Units::si ? 2 : 0;
    case Quantity::pressure:
      return units == Units::si ? 2 : 1;
    case Quantity::temperature:
    case Quantity::enthalpy:
      return 1;
    case Quantity::quality:
      return 3;
    case Quantity::power:
    case Quantity::heat_rate:
    case Quantity::heat_input:
      return 0;
    case Quantity::fraction:
      return 4;
  }
  return 0;
}

std::string rounded_text(double value, int decimals) {
  constexpr double EXPONENT_FORM_FROM = 1e9;
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  const double scale = std::pow(10.0, decimals);
  char text[64];
  if (std::fabs(std::round(value * scale) / scale) >= EXPONENT_FORM_FROM) {
    std::snprintf(text, sizeof text, "%.5e", value);
    return text;
  }
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result = text;
  // A value that rounds to zero shows without its sign.
  if (result.front() == '-' && result.find_first_not_of("-0.") == std::string::npos) {
    result.erase(0, 1);
  }
  return result;
}

std::string display_text(Quantity quantity, double us_value, Units units) {
  return rounded_text(converted(quantity, us_value, units), display_decimals(quantity, units));
}

std::string_view unit_name(Quantity quantity, Units units) {
  const bool si = units == Units::si;
  switch (quantity) {
    case Quantity::flow:
      return si ? "kg/s" : "lb/h";
    case Quantity::pressure:
      return si ? "bar" : "psia";
    case Quantity::temperature:
      return si ? "\u00b0C" : "F";
    case Quantity::enthalpy:
      return si ? "kJ/kg" : "Btu/lb";
    case Quantity::power:
      return "kW";
    case Quantity::heat_rate:
      return si ? "kJ/kWh" : "Btu/kWh";
    case Quantity::heat_input:
      return si ? "kW" : "Btu/h";
    case Quantity::quality:
    case Quantity::fraction:
      return "";
  }
  return "";
}

std::string_view quantity_symbol(Quantity quantity) {
  switch (quantity) {
    case Quantity::flow:
      return "m";
    case Quantity::pressure:
      return "p";
    case Quantity::temperature:
      return "T";
    case Quantity::enthalpy:
      return "h";
    case Quantity::quality:
      return "x";
    case Quantity::power:
      return "P";
    case Quantity::heat_rate:
    case Quantity::heat_input:
    case Quantity::fraction:
      return "";
  }
  return "";
}

std::string_view quantity_name(Quantity quantity) {
  switch (quantity) {
    case Quantity::flow:
      return "flow";
    case Quantity::pressure:
      return "pressure";
    case Quantity::temperature:
      return "temperature";
    case Quantity::enthalpy:
      return "enthalpy";
    case Quantity::quality:
      return "steam quality";
    case Quantity::power:
      return "power";
    case Quantity::heat_rate:
      return "heat rate";
    case Quantity::heat_input:
      return "heat input";
    case Quantity::fraction:
      return "fraction";
  }
  return "";
}

}  // namespace heatbal::diagram
