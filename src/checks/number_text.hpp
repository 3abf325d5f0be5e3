#pragma once
// The shortest decimal text that reads back to the same single-precision value.

#include <string>

namespace heatbal {

// 0.88f -> "0.88", 480000.0f -> "480000", 1.005e7f -> "1.005e+07"; an infinity or a NaN as
// "inf", "-inf" or "nan" (no stored value is one).
std::string shortest_float_text(float value);

}  // namespace heatbal
