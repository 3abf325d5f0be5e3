#include "report/digit_field.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace heatbal {
namespace {

// Significant digits of the decimal expansion every rounding decision is made on.
constexpr int EXPANSION_DIGITS = 16;

// Up to this many positions beyond the field the number is written in full after a "%";
// beyond that it takes the exponential form.
constexpr int MAX_WIDENING = 4;

// A magnitude rounded to 16 significant digits: digits[0] stands for 10^exponent, digits[k]
// for 10^(exponent - k). Held in place: a page formats some fifty of them.
struct DecimalExpansion {
  std::array<char, EXPANSION_DIGITS> digits{};
  int exponent = 0;
};

// A rounded magnitude: the digits before the point without leading zeros (empty below 1) and
// exactly the field's number of decimals.
struct FixedDigits {
  std::string integer_digits;
  std::string decimals;
};

DecimalExpansion expand_to_16_digits(double magnitude) {
  // The scientific form with 15 decimals, d.ddddddddddddddde±XX, correctly rounded (half to
  // even) from the exact binary value, as printf's "%.15e" writes it; to_chars does it without
  // printf's multiple-precision arithmetic.
  char text[48];
  const std::to_chars_result written = std::to_chars(
      text, text + sizeof text, magnitude, std::chars_format::scientific, EXPANSION_DIGITS - 1);
  const std::string_view view(text, static_cast<std::size_t>(written.ptr - text));
  DecimalExpansion expansion;
  expansion.digits[0] = view[0];
  view.copy(expansion.digits.data() + 1, EXPANSION_DIGITS - 1, 2);
  const std::string_view exponent = view.substr(view.find('e') + 1);
  // The sign is always written; from_chars takes a minus sign but no plus sign.
  std::from_chars(exponent.data() + (exponent[0] == '+' ? 1 : 0), exponent.data() + exponent.size(),
                  expansion.exponent);
  return expansion;
}

// Rounds the expansion, divided by 10^scale, to `decimals` places: the first dropped digit
// decides, 5 or more rounds the magnitude up.
FixedDigits round_to_decimals(const DecimalExpansion& expansion, int scale, int decimals) {
  const int exponent = expansion.exponent - scale;
  const auto digit_at = [&](int power) {
    const int index = exponent - power;
    return index >= 0 && index < EXPANSION_DIGITS ? expansion.digits[index] : '0';
  };

  const int top_power = exponent > 0 ? exponent : 0;
  std::string kept;
  kept.reserve(top_power + decimals + 2);
  for (int power = top_power; power >= -decimals; --power) kept.push_back(digit_at(power));

  if (digit_at(-decimals - 1) >= '5') {
    int position = static_cast<int>(kept.size()) - 1;
    while (position >= 0 && kept[position] == '9') kept[position--] = '0';
    if (position >= 0) {
      ++kept[position];
    } else {
      kept.insert(kept.begin(), '1');
    }
  }

  const std::size_t integer_length = kept.size() - decimals;
  const std::size_t first_nonzero = kept.find_first_not_of('0');
  FixedDigits fixed;
  if (first_nonzero < integer_length) {
    fixed.integer_digits = kept.substr(first_nonzero, integer_length - first_nonzero);
  }
  fixed.decimals = kept.substr(integer_length);
  return fixed;
}

// The field filled exactly, right-aligned: blanks, the sign, a lone "0" before the point when
// the magnitude is below 1 and a position is free for it, the integer digits, the decimals.
std::string lay_out_in_field(bool negative, const FixedDigits& fixed, int integer_places,
                             int decimal_places) {
  std::string body;
  if (negative) body.push_back('-');
  const int free_places = integer_places - (negative ? 1 : 0);
  if (fixed.integer_digits.empty() && free_places >= 1) body.push_back('0');
  body += fixed.integer_digits;
  if (decimal_places > 0) {
    body.push_back('.');
    body += fixed.decimals;
  }
  const int width = integer_places + (decimal_places > 0 ? decimal_places + 1 : 0);
  const int padding = width - static_cast<int>(body.size());
  return padding > 0 ? std::string(padding, ' ') + body : body;
}

// "%", the mantissa with one integer digit fewer than the field holds laid out in the field,
// "E", the exponent's sign and at least two digits.
std::string exponential_form(bool negative, const DecimalExpansion& expansion, int integer_places,
                             int decimal_places) {
  const int mantissa_digits = integer_places - 1;
  int exponent = expansion.exponent + 1 - mantissa_digits;
  FixedDigits mantissa = round_to_decimals(expansion, exponent, decimal_places);
  if (static_cast<int>(mantissa.integer_digits.size()) > mantissa_digits) {
    // The rounding carried into a new digit (the mantissa is exactly a power of ten): one
    // place to the right, and the exponent takes it up.
    mantissa.decimals.insert(mantissa.decimals.begin(), mantissa.integer_digits.back());
    mantissa.decimals.resize(decimal_places);
    mantissa.integer_digits.pop_back();
    ++exponent;
  }
  char exponent_text[16];
  std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+',
                std::abs(exponent));
  std::string text(1, '%');
  text += lay_out_in_field(negative, mantissa, integer_places, decimal_places);
  text += exponent_text;
  return text;
}

}  // namespace

std::string format_digit_field(double value, int integer_places, int decimal_places) {
  if (std::isnan(value)) return "%NAN";
  if (std::isinf(value)) return value < 0 ? "%-INF" : "%INF";

  // A negative zero is not negative; a negative value that rounds to zero keeps its sign.
  const bool negative = value < 0;
  const DecimalExpansion expansion = expand_to_16_digits(std::fabs(value));
  const FixedDigits fixed = round_to_decimals(expansion, 0, decimal_places);

  const int needed = static_cast<int>(fixed.integer_digits.size()) + (negative ? 1 : 0);
  const int excess = needed - integer_places;
  if (excess <= 0) return lay_out_in_field(negative, fixed, integer_places, decimal_places);
  if (excess > MAX_WIDENING) {
    return exponential_form(negative, expansion, integer_places, decimal_places);
  }
  std::string widened = negative ? "%-" : "%";
  widened += fixed.integer_digits;
  if (decimal_places > 0) {
    widened.push_back('.');
    widened += fixed.decimals;
  }
  return widened;
}

}  // namespace heatbal
