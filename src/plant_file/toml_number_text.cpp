#include "plant_file/toml_number_text.hpp"

#include <cmath>

#include "checks/number_text.hpp"

namespace heatbal::plant_file {

std::string toml_float_text(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  std::string text = shortest_double_text(value);
  // "1e+10" is a valid TOML float; "480000" would be an integer.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

}  // namespace heatbal::plant_file
