#include "form/read_back_text.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "form/form_operations.hpp"

namespace heatbal {

namespace {

// The characters the numeric parse skips wherever they stand.
bool is_skipped(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}
bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}
bool is_sign(char ch) {
  return ch == '+' || ch == '-';
}
bool is_exponent_letter(char ch) {
  return ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd';
}

// Walks the text as the parse does and remembers the characters it takes.
class SpanScanner {
 public:
  explicit SpanScanner(std::string_view text) : text_(text) {}

  // The next character that is not skipped, or 0 at the end.
  char peek() {
    while (position_ < text_.size() && is_skipped(text_[position_])) ++position_;
    return position_ < text_.size() ? text_[position_] : '\0';
  }
  void take() {
    if (!span_.has_value()) span_ = ReadBackSpan{position_, position_, false};
    span_->end = ++position_;
  }
  ReadBackSpan result(bool has_digits) {
    if (!span_.has_value()) {
      peek();
      return {position_, position_, false};
    }
    span_->has_digits = has_digits;
    return *span_;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::optional<ReadBackSpan> span_;
};

// Most significant digits a float needs to come back from its decimal text.
constexpr int MAX_FLOAT_DIGITS = 9;

bool reads_back_to(const std::string& text, float value) {
  const std::optional<float> read = read_back_number(text);
  return read.has_value() &&
         std::bit_cast<std::uint32_t>(*read) == std::bit_cast<std::uint32_t>(value);
}

// A positive decimal: digits (no leading or trailing zeros) times ten to the exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The magnitude rounded to `precision` significant digits.
Decimal rounded_decimal(float magnitude, int precision) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                          std::chars_format::scientific, precision - 1);
  const std::string_view text(buffer, error == std::errc{} ? end - buffer : 0);
  const std::size_t e = text.find('e');
  Decimal decimal;
  for (const char ch : text.substr(0, e)) {
    if (is_digit(ch)) decimal.digits.push_back(ch);
  }
  decimal.exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) -
                     static_cast<int>(decimal.digits.size()) + 1;
  return decimal;
}

// The same decimal with its last digit one up or one down (carry and borrow included).
Decimal neighbour(Decimal decimal, int step) {
  std::string& digits = decimal.digits;
  int position = static_cast<int>(digits.size()) - 1;
  if (step > 0) {
    while (position >= 0 && digits[position] == '9') digits[position--] = '0';
    if (position < 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[position];
    }
  } else {
    while (position >= 0 && digits[position] == '0') digits[position--] = '9';
    if (position >= 0) --digits[position];
    while (digits.size() > 1 && digits.front() == '0') digits.erase(digits.begin());
  }
  return decimal;
}

Decimal without_trailing_zeros(Decimal decimal) {
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') {
    decimal.digits.pop_back();
    ++decimal.exponent;
  }
  return decimal;
}

// The plain decimal text: "480000", "1.5", ".015". Built by appending, which GCC 12 reads
// without a false overlap warning.
std::string plain_text(const Decimal& decimal) {
  const auto length = static_cast<int>(decimal.digits.size());
  std::string text;
  if (decimal.exponent >= 0) {
    text.append(decimal.digits);
    text.append(static_cast<std::size_t>(decimal.exponent), '0');
    return text;
  }
  const int whole_digits = length + decimal.exponent;
  if (whole_digits > 0) {
    text.append(decimal.digits, 0, static_cast<std::size_t>(whole_digits));
    text.push_back('.');
    text.append(decimal.digits, static_cast<std::size_t>(whole_digits));
    return text;
  }
  text.push_back('.');
  text.append(static_cast<std::size_t>(-whole_digits), '0');
  text.append(decimal.digits);
  return text;
}

// The exponent forms: digits without a point ("15E-5"), a point after the first digit
// ("1.5E-4") and a point before it (".15E-3").
std::vector<std::string> exponent_texts(const Decimal& decimal) {
  const std::string& digits = decimal.digits;
  const int length = static_cast<int>(digits.size());
  std::vector<std::string> texts;
  texts.push_back(digits + "E" + std::to_string(decimal.exponent));
  if (length > 1) {
    texts.push_back(digits.substr(0, 1) + "." + digits.substr(1) + "E" +
                    std::to_string(decimal.exponent + length - 1));
  }
  texts.push_back("." + digits + "E" + std::to_string(decimal.exponent + length));
  return texts;
}

}  // namespace

ReadBackSpan read_back_span(std::string_view text) {
  SpanScanner scan(text);
  if (is_sign(scan.peek())) scan.take();
  bool has_digits = false;
  bool after_point = false;
  for (char ch = scan.peek();; ch = scan.peek()) {
    if (ch == '.' && !after_point) {
      after_point = true;
    } else if (is_digit(ch)) {
      has_digits = true;
    } else {
      break;
    }
    scan.take();
  }
  // Without a digit the parse ends here with 0 and looks at no exponent.
  if (!has_digits) return scan.result(false);
  // An exponent letter (and its sign) that no digit follows adds nothing to the value, and is
  // often a label's first letter ("Flow: 480000  Drop: 60"): it is not the number's.
  if (is_exponent_letter(scan.peek())) {
    SpanScanner exponent = scan;
    exponent.take();
    if (is_sign(exponent.peek())) exponent.take();
    if (is_digit(exponent.peek())) {
      while (is_digit(exponent.peek())) exponent.take();
      scan = exponent;
    }
  }
  return scan.result(true);
}

bool is_whole_number_text(std::string_view text) {
  const ReadBackSpan span = read_back_span(text);
  if (!span.has_digits) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(span.end), text.end(), is_skipped);
}

std::vector<std::string> read_back_texts(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return {sign + "0"};

  // Every text of the fewest digits that come back, and of one digit more, in every form; the
  // correctly rounded decimal of a precision can miss where its neighbour does not (next to a
  // power of two the float's interval is lopsided).
  struct Candidate {
    std::string text;
    int form;  // 0 plain, 1-3 the exponent forms: the order among texts of one length
  };
  std::vector<Candidate> candidates;
  const float magnitude = std::fabs(value);
  std::optional<int> fewest_digits;
  for (int precision = 1; precision <= MAX_FLOAT_DIGITS; ++precision) {
    if (fewest_digits && precision > *fewest_digits + 1) break;
    const Decimal rounded = rounded_decimal(magnitude, precision);
    for (const Decimal& decimal : {rounded, neighbour(rounded, -1), neighbour(rounded, +1)}) {
      if (decimal.digits.empty() || decimal.digits == "0") continue;
      const Decimal trimmed = without_trailing_zeros(decimal);
      std::vector<std::string> forms{plain_text(trimmed)};
      for (std::string& text : exponent_texts(trimmed)) forms.push_back(std::move(text));
      for (int form = 0; form < static_cast<int>(forms.size()); ++form) {
        std::string text = sign + forms[form];
        if (!reads_back_to(text, value)) continue;
        if (!fewest_digits) fewest_digits = precision;
        candidates.push_back({std::move(text), form});
      }
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     if (a.text.size() != b.text.size()) return a.text.size() < b.text.size();
                     return a.form < b.form;
                   });
  std::vector<std::string> texts;
  for (Candidate& candidate : candidates) {
    if (std::find(texts.begin(), texts.end(), candidate.text) == texts.end()) {
      texts.push_back(std::move(candidate.text));
    }
  }
  return texts;
}

}  // namespace heatbal
