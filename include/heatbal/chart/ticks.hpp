#pragma once
// Axis ticks at round values: multiples of 1, 2, 2.5 or 5 times a power of ten on a linear
// axis, and 1-2-5 steps per decade (or whole decades) on a logarithmic one.

#include <string>
#include <vector>

namespace heatbal::chart {

// Ticks of one axis, increasing. The first tick is at or below the low end of the range asked
// for, the last at or above its high end, so that an axis from the first to the last tick
// covers the range.
struct Ticks {
  std::vector<double> values;
  // Decimals that write every tick exactly as the round value it is (0 for whole numbers).
  int decimals = 0;
  // Each tick with the fewest decimals it needs (10, 5, 0.5), as on a logarithmic axis, rather
  // than all with the same.
  bool own_decimals = false;
  // Write the ticks in exponent form ("1e+12", "2.5e-09"): their magnitude is far from 1.
  bool exponent_form = false;
};

// About `target` (at least 2) linear ticks covering low..high (either order). A range of a
// single value gets ticks around it. Throws std::invalid_argument for a bound that is not a
// finite number.
Ticks linear_ticks(double low, double high, int target = 6);

// Ticks of a logarithmic axis covering low..high (both above 0, either order): whole decades
// when the range spans many, 1-2-5 steps or every unit of a decade when it spans fewer, linear
// ticks when it lies within a factor of a few. Throws std::invalid_argument for a bound that is
// not a finite number above 0.
Ticks logarithmic_ticks(double low, double high, int target = 6);

// A tick value as its label shows it: with the ticks' decimals and an ASCII minus, never "-0".
std::string tick_text(double value, const Ticks& ticks);

}  // namespace heatbal::chart
