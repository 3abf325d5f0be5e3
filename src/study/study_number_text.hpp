#pragma once
// How a study writes its numbers.

#include <string>

namespace heatbal {

// A decimal text that reads back to exactly `value` both as a float and as a double rounded to
// single precision: the float's shortest text (9351.127, 0.01, 1e+20, -0), or the double's where
// that one, read as a double, would round to a neighbour (7.038531e-26). Every number of a
// study's CSV, JSON lines and text goes through here.
std::string study_number_text(float value);

}  // namespace heatbal
