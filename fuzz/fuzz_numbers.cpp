// The number rules on arbitrary input: the numeric parse on the input as text, and the general
// number form and every digit field of the results row on the input's 4-byte groups as float
// bit patterns (NaN, infinities and subnormals included) and as integers.
//
// Each output is bounded in length, and a finite value reads back from its text within the
// rounding of its form.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/number_form.hpp"
#include "fuzz_checks.hpp"
#include "heatbal/results_report.hpp"
#include "heatbal/run_time_error.hpp"
#include "report/picture_format.hpp"

namespace {

using heatbal::fuzz::require;

// The digit fields of the results row picture.
struct DigitField {
  const char* picture;
  int integer_places;
  int decimals;
};
constexpr DigitField RESULT_FIELDS[] = {
    {"####.#", 4, 1}, {"#.###", 1, 3}, {"###.#", 3, 1}, {"######", 6, 0}, {"#####", 5, 0},
};

// The literal blanks of the results row picture: after the label and after each value field.
constexpr const char* RESULT_ROW_GAPS[] = {"   ", "  ", "  ", "  ", "  ", "   ", "   "};
constexpr int LABEL_WIDTH = 7;

// The widest text a field may take: "%", a sign, four excess places or an exponent of the form
// "E+38", and a rounding carry in an exponent's mantissa.
int longest_field_text(const DigitField& field) {
  const int width = field.integer_places + (field.decimals > 0 ? field.decimals + 1 : 0);
  return width + 8;
}

double parsed(std::string_view text) {
  try {
    return heatbal::parse_number(text);
  } catch (const heatbal::RunTimeError&) {
    heatbal::fuzz::finding("a formatted number does not parse back");
  }
}

void check_general_number(float value) {
  const std::string text = heatbal::format_general_number(value);
  if (!std::isfinite(value)) {
    require(text.size() <= 32, "general number form of NaN or infinity too long");
    return;
  }
  // "-1.234567E+38 " is the longest form.
  require(text.size() >= 3 && text.size() <= 14, "general number form length");
  require(text.front() == ' ' || text.front() == '-', "general number form sign position");
  require(text.back() == ' ', "general number form trailing blank");
  require(text.find_first_not_of(" -+.0123456789E") == std::string::npos,
          "general number form character");
  // Seven significant digits rounded half up: within half a unit of the seventh digit.
  const double back = parsed(text);
  require(std::fabs(back - value) <= 5.01e-7 * std::fabs(value),
          "general number form does not read back within seven digits");
}

// One value (a float or an integer constant) alone in a digit field.
std::string check_digit_field(const DigitField& field, const heatbal::PictureItem& item,
                              double value) {
  const std::string text = heatbal::format_picture_row(field.picture, {item});
  const int width = static_cast<int>(std::strlen(field.picture));
  require(static_cast<int>(text.size()) <= longest_field_text(field), "digit field text too long");
  if (!std::isfinite(value)) return text;
  require(static_cast<int>(text.size()) >= width, "digit field text shorter than its field");
  const double half_unit = 0.5 * std::pow(10.0, -field.decimals);
  // The rounding decision is taken on sixteen significant digits of the stored value.
  const double rounding_slack = std::fabs(value) * 1e-15 + 1e-300;
  if (text.front() != '%') {
    require(static_cast<int>(text.size()) == width, "a value that fits does not fill its field");
    require(std::fabs(parsed(text) - value) <= half_unit + rounding_slack,
            "digit field does not read back within its decimals");
  } else if (text.find('E') == std::string::npos) {
    require(std::fabs(parsed(text.substr(1)) - value) <= half_unit + rounding_slack,
            "widened digit field does not read back within its decimals");
  } else {
    require(std::fabs(value) >= std::pow(10.0, field.integer_places + 3) - half_unit,
            "exponent form for a value that a widened field holds");
    require(std::fabs(parsed(text.substr(1)) - value) <= 0.01 * std::fabs(value),
            "exponent form does not read back within its mantissa");
  }
  return text;
}

// The whole results row: the label cut or filled to its field, each value in its field, the
// literal blanks between them, and nothing after the last item.
void check_results_row(std::string_view label, const std::vector<float>& values) {
  std::vector<heatbal::PictureItem> items{std::string(label)};
  std::string expected = std::string(label.substr(0, LABEL_WIDTH));
  expected.resize(LABEL_WIDTH, ' ');
  expected += RESULT_ROW_GAPS[0];
  // The row's columns: PRESS, TEMP, ENTHPY, QUAL, FWH P, FLOW, POWER. Each value is followed
  // by the blanks before the next field, written even when no item fills that field.
  constexpr int COLUMN_FIELD[] = {0, 0, 0, 1, 2, 3, 4};
  for (std::size_t column = 0; column < values.size() && column < 7; ++column) {
    items.emplace_back(values[column]);
    expected +=
        heatbal::format_picture_row(RESULT_FIELDS[COLUMN_FIELD[column]].picture, {values[column]});
    if (column + 1 < 7) expected += RESULT_ROW_GAPS[column + 1];
  }
  const std::string row = heatbal::format_picture_row(heatbal::RESULTS_ROW_PICTURE, items);
  require(row == expected, "results row differs from its fields laid side by side");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    require(std::isfinite(heatbal::parse_number(text)), "parse gives a value beyond the range");
  } catch (const heatbal::RunTimeError& error) {
    require(std::string_view(error.what()) == heatbal::MSG_OVERFLOW, "parse error message");
  }

  std::vector<float> values;
  for (std::size_t offset = 0; offset + 4 <= size && values.size() < 16; offset += 4) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, data + offset, 4);
    const float value = std::bit_cast<float>(bits);
    const auto integer = static_cast<int>(bits);
    values.push_back(value);
    check_general_number(value);
    for (const DigitField& field : RESULT_FIELDS) {
      check_digit_field(field, value, value);
      check_digit_field(field, integer, integer);
    }
  }
  // A short row (six values) and a full one, labelled with printable characters from the input.
  if (values.size() >= 6) {
    std::string label;
    for (std::size_t i = 0; i < 9; ++i) label += static_cast<char>(' ' + data[i] % 95);
    check_results_row(label, std::vector<float>(values.begin(), values.begin() + 6));
    if (values.size() >= 7) {
      check_results_row(label, std::vector<float>(values.begin(), values.begin() + 7));
    }
  }
  return 0;
}
