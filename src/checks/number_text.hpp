#pragma once
// The shortest decimal text that reads back to the same single-precision value.

#include <string>

namespace heatbal {

// 0.88f -> "0.88", 480000.0f -> "480000", 1e10f -> "1e+10"; an infinity or a NaN as
// "inf", "-inf" or "nan" (no stored value is one).
std::string shortest_float_text(float value);

}  // namespace heatbal
