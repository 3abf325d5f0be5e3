#pragma once
// One number laid into a digit field of a picture (####.##): rounding on the value's decimal
// expansion, right alignment, the "%" widening and the exponential form.

#include <string>

namespace heatbal {

// `value` is the number as stored (a single-precision value or an integer, both exact in a
// double, or a double-precision value); the field has `integer_places` >= 1 positions before the
// point and `decimal_places` after it (0: no point). Total on every value: NaN and infinities come
// out as "%NAN", "%INF" and "%-INF".
std::string format_digit_field(double value, int integer_places, int decimal_places);

}  // namespace heatbal
