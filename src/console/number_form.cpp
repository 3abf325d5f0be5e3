#include "console/number_form.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// The general number form works on the exact decimal value of the single-precision number (every
// float is a finite decimal fraction), so "rounded half up to 7 significant digits" is decided
// on the true value and not on a nearby shorter decimal.

namespace heatbal {

namespace {

constexpr int SIGNIFICANT_DIGITS = 7;

// A non-negative integer as decimal digits, least significant first.
using DecimalDigits = std::string;

void multiply(DecimalDigits& digits, int factor) {
  int carry = 0;
  for (char& digit : digits) {
    const int product = (digit - '0') * factor + carry;
    digit = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  for (; carry > 0; carry /= 10) digits += static_cast<char>('0' + carry % 10);
}

// The exact value of a finite, non-zero magnitude as digits D (most significant first, no
// leading or trailing zeros) and a power of ten e: magnitude = D x 10^e.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

ExactDecimal exact_decimal(float magnitude) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude);
  const int biased_exponent = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t significand = bits & 0x7FFFFF;
  // Value = significand x 2^power.
  int power = -149;
  if (biased_exponent != 0) {
    significand |= 0x800000;
    power = biased_exponent - 150;
  }
  DecimalDigits reversed = std::to_string(significand);
  reversed.assign(reversed.rbegin(), reversed.rend());
  ExactDecimal exact;
  if (power >= 0) {
    for (int i = 0; i < power; ++i) multiply(reversed, 2);
  } else {
    // m x 2^-n = m x 5^n x 10^-n.
    for (int i = 0; i < -power; ++i) multiply(reversed, 5);
    exact.exponent = power;
  }
  exact.digits.assign(reversed.rbegin(), reversed.rend());
  return exact;
}

// Half up to 7 significant digits, then trailing zeros dropped.
ExactDecimal round_to_form(ExactDecimal exact) {
  std::string& digits = exact.digits;
  if (digits.size() > SIGNIFICANT_DIGITS) {
    const bool round_up = digits[SIGNIFICANT_DIGITS] >= '5';
    exact.exponent += static_cast<int>(digits.size()) - SIGNIFICANT_DIGITS;
    digits.resize(SIGNIFICANT_DIGITS);
    if (round_up) {
      int position = SIGNIFICANT_DIGITS - 1;
      while (position >= 0 && digits[position] == '9') digits[position--] = '0';
      if (position >= 0) {
        ++digits[position];
      } else {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exact.exponent;
      }
    }
  }
  const std::size_t last = digits.find_last_not_of('0');
  exact.exponent += static_cast<int>(digits.size() - (last + 1));
  digits.erase(last + 1);
  return exact;
}

std::string layout(const ExactDecimal& number) {
  const std::string& digits = number.digits;
  const int count = static_cast<int>(digits.size());
  const int e = number.exponent;
  const int whole = count + e;  // digits before the point
  if (std::abs(e) <= SIGNIFICANT_DIGITS && whole <= SIGNIFICANT_DIGITS) {
    // Built by appending: GCC 12 misreads prepending to a temporary string as an overlap.
    std::string text;
    if (whole <= 0) {
      text.append(".").append(-whole, '0').append(digits);
    } else if (e >= 0) {
      text.append(digits).append(e, '0');
    } else {
      text.append(digits, 0, whole).append(".").append(digits, whole);
    }
    return text;
  }
  std::string text = digits.substr(0, 1);
  if (count > 1) text.append(".").append(digits, 1);
  const int power = whole - 1;
  text += power < 0 ? "E-" : "E+";
  const std::string power_digits = std::to_string(std::abs(power));
  if (power_digits.size() < 2) text += '0';
  return text + power_digits;
}

}  // namespace

// Infinities and NaNs are never stored by the program; should one reach the form it is shown as
// its sign position and "INF", or as " NAN ", rather than as digits.
std::string format_general_number(float value) {
  if (std::isnan(value)) return " NAN ";
  const bool negative = value < 0.0f;  // -0 counts as zero, with a blank
  std::string text = negative ? "-" : " ";
  const float magnitude = std::fabs(value);
  if (std::isinf(magnitude)) {
    text += "INF";
  } else if (magnitude == 0.0f) {
    text += "0";
  } else {
    text += layout(round_to_form(exact_decimal(magnitude)));
  }
  return text + " ";
}

std::string to_upper(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return upper;
}

}  // namespace heatbal
