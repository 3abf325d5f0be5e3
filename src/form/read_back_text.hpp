#pragma once
// The read-back's number scan seen from the text: which characters of a field's text make its
// number, and which texts read back to a given value. The scan is the console's numeric parse
// (console/number_form.hpp): blanks are skipped anywhere, an optional sign, digits with at most
// one point, then an optional exponent letter (E or D, either case) with its sign and digits.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace heatbal {

// The characters of the number the scan takes from a text: [begin, end) runs from the first
// character it took (the sign, a digit or the point) to one past the last, blanks inside
// included. An exponent letter that no exponent digit follows is left out: the scan takes it,
// but it adds nothing to the value and is often the first letter of a label after the number.
// When the scan took nothing, begin == end is where it stopped: the first character that is
// not a blank, or the end of the text.
struct ReadBackSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool has_digits = false;  // false: the text reads as 0 whatever the scan took
};

ReadBackSpan read_back_span(std::string_view text);

// True when the text is one number and nothing else: blanks around it and inside it aside, the
// scan takes every character and finds a digit.
bool is_whole_number_text(std::string_view text);

// Texts that the read-back turns into exactly `value` (the same bits, so -0 is "-0"), shortest
// first. The forms are plain decimals without a leading zero (".5", "480000") and exponent forms
// with a capital E ("48E4", "1.5E-7"); of two texts of one length the plain decimal comes first.
// The first text is the shortest that reads back to the value; the others serve where the text
// after the number would otherwise continue it.
std::vector<std::string> read_back_texts(float value);

}  // namespace heatbal
