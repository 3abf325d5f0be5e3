#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/number_form.hpp"
#include "heatbal/run_time_error.hpp"

// The numeric parse collects the number's digits into a decimal text and converts that once, so
// the result is the correctly rounded double of what was typed. The kept digits and the
// exponent are bounded, so any input is read in one pass with bounded work per character.

namespace heatbal {

namespace {

// Operation code of the parse's failure (the offset of the report's address).
constexpr std::uint16_t OP_PARSE_NUMBER = 0x0004;

// More significant digits than any double needs for correct rounding; digits beyond them only
// tell whether the rest is zero.
constexpr std::size_t MAX_KEPT_DIGITS = 800;
// The typed exponent stops growing here: far beyond any text's length, so adding the scale of the
// digits (at most the text's length) neither overflows nor changes the outcome.
constexpr long long TYPED_EXPONENT_LIMIT = 1'000'000'000'000'000;
// Far beyond the double range either way; the converted text carries at most this power.
constexpr long long EXPONENT_LIMIT = 100000;

bool is_skipped(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}
bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}
bool is_exponent_letter(char ch) {
  return ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd';
}

// Reads the text character by character, the skipped characters left out.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  // The next character that is not skipped, or 0 at the end.
  char peek() {
    while (position_ < text_.size() && is_skipped(text_[position_])) ++position_;
    return position_ < text_.size() ? text_[position_] : '\0';
  }
  void advance() { ++position_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

long long clamp(long long value, long long limit) {
  return value > limit ? limit : (value < -limit ? -limit : value);
}

}  // namespace

double parse_number(std::string_view text) {
  Scanner scan(text);
  bool negative = false;
  if (scan.peek() == '-' || scan.peek() == '+') {
    negative = scan.peek() == '-';
    scan.advance();
  }

  // Value = significant x 10^scale (significant without leading zeros).
  std::string significant;
  long long scale = 0;
  bool any_digit = false;
  bool dropped_nonzero = false;
  bool after_point = false;
  for (char ch = scan.peek();; ch = scan.peek()) {
    if (ch == '.' && !after_point) {
      after_point = true;
    } else if (is_digit(ch)) {
      any_digit = true;
      if (significant.empty() && ch == '0') {
        if (after_point) --scale;
      } else if (significant.size() < MAX_KEPT_DIGITS) {
        significant += ch;
        if (after_point) --scale;
      } else {
        dropped_nonzero = dropped_nonzero || ch != '0';
        if (!after_point) ++scale;
      }
    } else {
      break;
    }
    scan.advance();
  }
  if (!any_digit) return 0.0;

  long long exponent = 0;
  if (is_exponent_letter(scan.peek())) {
    scan.advance();
    bool exponent_negative = false;
    if (scan.peek() == '-' || scan.peek() == '+') {
      exponent_negative = scan.peek() == '-';
      scan.advance();
    }
    for (char ch = scan.peek(); is_digit(ch); ch = scan.peek()) {
      exponent = clamp(exponent * 10 + (ch - '0'), TYPED_EXPONENT_LIMIT);
      scan.advance();
    }
    if (exponent_negative) exponent = -exponent;
  }

  if (significant.empty()) return negative ? -0.0 : 0.0;
  if (dropped_nonzero) {
    significant += '1';
    --scale;
  }
  const std::string decimal = (negative ? "-" : "") + significant + "e" +
                              std::to_string(clamp(scale + exponent, EXPONENT_LIMIT));
  errno = 0;
  const double value = std::strtod(decimal.c_str(), nullptr);
  if (std::isinf(value)) throw RunTimeError(MSG_OVERFLOW, {Module::console, OP_PARSE_NUMBER});
  return value;
}

}  // namespace heatbal
