#pragma once
// The shortest decimal text that reads back to the same single- or double-precision value.

#include <string>

namespace heatbal {

// 0.88f -> "0.88", 480000.0f -> "480000", 1e10f -> "1e+10"; an infinity or a NaN as
// "inf", "-inf" or "nan" (no stored value is one).
std::string shortest_float_text(float value);

// The same for a double: 0.1 -> "0.1", 9290.123456789012 -> "9290.123456789012".
std::string shortest_double_text(double value);

}  // namespace heatbal
