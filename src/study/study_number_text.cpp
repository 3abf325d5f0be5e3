#include "study/study_number_text.hpp"

#include <charconv>

namespace heatbal {

namespace {

std::string chars_of(auto value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string study_number_text(float value) {
  // The float's shortest text reads back as that float. Read as a double and then rounded to
  // single precision it can land on a neighbour, when the text lies a hair from the midpoint
  // between two floats (7.038531e-26 is one); the double's shortest text never does.
  std::string text = chars_of(value);
  double read_back = 0;
  std::from_chars(text.data(), text.data() + text.size(), read_back);
  if (static_cast<float>(read_back) != value) {
    text = chars_of(static_cast<double>(value));
  }
  return text;
}

}  // namespace heatbal
