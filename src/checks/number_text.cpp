#include "checks/number_text.hpp"

#include <array>
#include <charconv>

namespace heatbal {

std::string shortest_float_text(float value) {
  // The longest shortest form of a float is 15 characters ("-1.1754944e-38").
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string shortest_double_text(double value) {
  // The longest shortest form of a double is 24 characters ("-2.2250738585072014e-308").
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace heatbal
