#include "diagram/display_values.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace heatbal::diagram {

double converted(Quantity quantity, double us_value, Units units) {
  if (units == Units::us && quantity != Quantity::condenser_pressure) return us_value;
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
    case Quantity::condenser_pressure:
      return us_value * (units == Units::si ? BAR_PER_PSI * 100 : 1 / PSIA_PER_INCH_OF_MERCURY);
    case Quantity::temperature_difference:
      return us_value / 1.8;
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
    case Quantity::temperature_difference:
      return 1;
    case Quantity::condenser_pressure:
      return 2;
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

namespace {

// Significant digits of the decimal expansion the rounding is decided on, as in the text
// report: there a stored 0.15 (a little below 0.15 in binary) shows as 0.2 at one decimal.
constexpr int EXPANSION_DIGITS = 16;

// The magnitude of `value` rounded to `decimals` decimals, as digits without a point, and the
// number of them before the point (at least 1). The first digit dropped from the 16-digit
// expansion decides: 5 or more rounds the magnitude up.
struct FixedDigits {
  std::string digits;
  int integer_digits = 1;
};

FixedDigits round_half_up(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*e", EXPANSION_DIGITS - 1, std::fabs(value));
  std::string expansion(1, text[0]);
  expansion.append(text + 2, EXPANSION_DIGITS - 1);
  // The expansion's first digit stands for 10^exponent.
  int exponent = std::atoi(std::strchr(text, 'e') + 1);
  // The digits kept: those for 10^exponent down to 10^-decimals.
  const int kept = exponent + 1 + decimals;
  std::string digits;
  if (kept >= EXPANSION_DIGITS) {
    digits = expansion + std::string(static_cast<std::size_t>(kept - EXPANSION_DIGITS), '0');
  } else if (kept >= 0) {
    digits = expansion.substr(0, static_cast<std::size_t>(kept));
    if (expansion[static_cast<std::size_t>(kept)] >= '5') {
      // Add one in the last kept place; a carry out of the first digit adds a digit in front.
      std::size_t at = digits.size();
      while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
      if (at > 0) {
        ++digits[at - 1];
      } else {
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
  }
  // Every place from 10^0 (or the first digit, if higher) down to 10^-decimals is written.
  const int integer_digits = std::max(exponent + 1, 1);
  const int width = integer_digits + decimals;
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return {digits, integer_digits};
}

}  // namespace

std::string rounded_text(double value, int decimals) {
  // From 1e9 on, the digits before the point are too many for a label.
  constexpr int MOST_INTEGER_DIGITS = 9;
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  const FixedDigits rounded = round_half_up(value, decimals);
  if (rounded.integer_digits > MOST_INTEGER_DIGITS) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5e", value);
    return text;
  }
  std::string text = rounded.digits.substr(0, static_cast<std::size_t>(rounded.integer_digits));
  if (decimals > 0) {
    text += '.';
    text += rounded.digits.substr(static_cast<std::size_t>(rounded.integer_digits));
  }
  // A value that rounds to zero shows without its sign.
  if (value < 0 && text.find_first_not_of("0.") != std::string::npos) text.insert(0, 1, '-');
  return text;
}

std::string display_text(Quantity quantity, double us_value, Units units) {
  return rounded_text(converted(quantity, us_value, units), display_decimals(quantity, units));
}

std::string grouped_text(double value, int digits) {
  // From 1e15 on, more groups than a label holds.
  constexpr double LARGEST_GROUPED = 1e15;
  if (!std::isfinite(value) || std::fabs(value) >= LARGEST_GROUPED) return rounded_text(value, 0);
  // The places below the carried digits are rounded away.
  const int magnitude = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // The rounded part stays under 1e9, where rounded_text writes every digit: at most nine
  // significant digits are shown.
  constexpr int MOST_SHOWN = 9;
  int dropped = std::max({0, magnitude + 1 - digits, magnitude + 1 - MOST_SHOWN});
  double scale = 1;
  for (int i = 0; i < dropped; ++i) scale *= 10;
  std::string text = rounded_text(value / scale, 0);
  if (text.find('e') != std::string::npos) {
    // The carry reached 1e9 (999999999.6): one digit fewer.
    ++dropped;
    scale *= 10;
    text = rounded_text(value / scale, 0);
  }
  text.append(static_cast<std::size_t>(dropped), '0');
  const std::size_t first_digit = text[0] == '-' ? 1 : 0;
  for (std::size_t at = text.size(); at > first_digit + 3; at -= 3) text.insert(at - 3, 1, ',');
  return text;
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
    case Quantity::condenser_pressure:
      return si ? "kPa" : "inHg";
    case Quantity::temperature_difference:
      return si ? "K" : "F";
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
    case Quantity::condenser_pressure:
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
    case Quantity::temperature_difference:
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
    case Quantity::condenser_pressure:
      return "condenser pressure";
    case Quantity::temperature_difference:
      return "temperature difference";
  }
  return "";
}

}  // namespace heatbal::diagram
