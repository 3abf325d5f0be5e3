#pragma once
// How a study writes its numbers.

#include <string>

namespace heatbal {

// The shortest decimal text that reads back (as a double rounded to single precision, or as a
// float) to exactly `value`: 9351.127, 0.01, 1e+20, -0. Every number of a study's CSV, JSON
// lines and text goes through here.
std::string study_number_text(float value);

}  // namespace heatbal
