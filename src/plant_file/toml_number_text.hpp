#pragma once
// Numbers as a plant file writes them.

#include <string>

namespace heatbal::plant_file {

// The shortest TOML float that reads back to exactly `value`: 1450.0, 0.88, 1.5e-05, -0.0.
// TOML has no integers among the plant's values, so a whole number keeps its ".0". An
// infinity or a NaN is written as TOML's inf or nan (no plant value is one).
std::string toml_float_text(double value);

}  // namespace heatbal::plant_file
