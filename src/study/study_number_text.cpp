#include "study/study_number_text.hpp"

#include <charconv>

namespace heatbal {

std::string study_number_text(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace heatbal
