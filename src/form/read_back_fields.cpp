#include <cmath>
#include <optional>
#include <string>

#include "console/number_form.hpp"
#include "form/field_position.hpp"
#include "form/form_operations.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal {
namespace {

// The smallest magnitude that rounds to infinity in single precision: the largest float plus
// half its last place.
constexpr double FLOAT_OVERFLOW_BOUND = 0x1.ffffffp127;

// The field's number rounded to single precision, or nothing when it lies beyond the range.
std::optional<float> field_number(const Console& console, const ScreenForm& form, int field) {
  return read_back_number(read_back_field_text(console, form, field));
}

}  // namespace

std::string read_back_field_text(const Console& console, const ScreenForm& form, int field) {
  std::string text;
  const int row = form.field_row[field];
  if (row < 1 || row > SCREEN_ROWS) return text;
  for (int col = std::max(value_col(form, field), 1); col <= LAST_FIELD_COL; ++col) {
    text.push_back(static_cast<char>(console.read_screen_char(row, col)));
  }
  return text;
}

std::optional<float> read_back_number(std::string_view text) {
  double value = 0.0;
  try {
    value = parse_number(text);
  } catch (const RunTimeError&) {
    return std::nullopt;  // beyond the double range
  }
  if (!(std::fabs(value) < FLOAT_OVERFLOW_BOUND)) return std::nullopt;
  return static_cast<float>(value);
}

void read_back_fields(const Console& console, ScreenForm& form) {
  // Every field is read before an overflow is reported, so that a value the user typed in
  // another field is not lost when the dialogue goes on; the failing field keeps its value.
  int first_overflow = 0;
  for (int field = 1; field <= form.field_count; ++field) {
    if (const auto value = field_number(console, form, field)) {
      form.field_value[field] = *value;
    } else if (first_overflow == 0) {
      first_overflow = field;
    }
  }
  if (first_overflow != 0) {
    throw FieldValueOverflow(ErrorSite{Module::form, FORM_OP_READ_BACK}, first_overflow);
  }
}

}  // namespace heatbal
