/*
 * Checks the text of --set options and puts the accepted numbers into a screen form. A setting
 * goes through in order: parse_field_setting splits and checks its text,
 * first_setting_outside_form compares its field number with the loaded form, and
 * apply_field_settings converts the value and stores it. The value stays text until that last
 * step, so a well-formed number that is too large is found only there.
 */
#include "app/batch_request.hpp"

#include <charconv>

#include "form/form_operations.hpp"
#include "heatbal/run_time_error.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal {

namespace {

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

// The digits from `position` on; returns how many there were.
std::size_t skip_digits(std::string_view text, std::size_t& position) {
  const std::size_t start = position;
  while (position < text.size() && is_digit(text[position])) ++position;
  return position - start;
}

}  // namespace

bool app::BatchRequest::is_plant_file() const {
  return is_plant_file_name(report_file);
}

bool is_plant_file_name(std::string_view file) {
  return file.ends_with(".toml");
}

bool is_complete_number(std::string_view text) {
  std::size_t position = 0;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) ++position;
  std::size_t digits = skip_digits(text, position);
  if (position < text.size() && text[position] == '.') {
    ++position;
    digits += skip_digits(text, position);
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass with one digit each,
  // while "+" and "." end here with none.
  if (digits == 0) return false;
  if (position < text.size()) {
    const char letter = text[position];
    if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return false;
    ++position;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) ++position;
    if (skip_digits(text, position) == 0) return false;
  }
  return position == text.size();
}

std::optional<FieldSetting> parse_field_setting(std::string_view text) {
  const auto equals = text.find('=');
  // Refusing an empty field part here also makes number.front() below valid.
  if (equals == std::string_view::npos || equals == 0) return std::nullopt;
  const std::string_view number = text.substr(0, equals);
  int field = 0;
  // from_chars stops at the first character that is no digit, so "3x=1" is refused because end
  // falls short of the text. "12=3.5E2" gives field 12 and the value text "3.5E2".
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), field);
  // Digits only: from_chars would take a leading minus sign.
  if (error != std::errc{} || end != number.data() + number.size() || number.front() == '-') {
    return std::nullopt;
  }
  if (field < 1 || field > MAX_FIELDS) return std::nullopt;
  const std::string_view value = text.substr(equals + 1);
  if (!is_complete_number(value)) return std::nullopt;
  return FieldSetting{field, std::string(value)};
}

float read_back_value(std::string_view text) {
  if (const std::optional<float> value = read_back_number(text)) return *value;
  throw RunTimeError(MSG_OVERFLOW, {Module::driver, OP_BATCH_SET_VALUE});
}

std::optional<FieldSetting> first_setting_outside_form(const ScreenForm& form,
                                                       const std::vector<FieldSetting>& settings) {
  for (const auto& setting : settings) {
    if (setting.field < 1 || setting.field > form.field_count) return setting;
  }
  return std::nullopt;
}

void apply_field_settings(ScreenForm& form, const std::vector<FieldSetting>& settings) {
  for (const auto& setting : settings) {
    const std::optional<float> value = read_back_number(setting.value_text);
    if (!value) throw FieldValueOverflow({Module::driver, OP_BATCH_SET_VALUE}, setting.field);
    // The index is not checked here, so first_setting_outside_form must have found nothing
    // beforehand. A throw leaves the settings before the bad one already stored in the form.
    form.field_value[setting.field] = *value;
  }
}

}  // namespace heatbal
