#pragma once
// Range checks of the property functions, with messages in the units of the caller. Internal.

#include <string>

namespace heatbal::if97::detail {

// The unit system the caller of a public function works in; error messages use it.
enum class Units { si, us };

// A quantity as it appears in a message.
enum class Quantity { pressure, temperature, enthalpy, entropy };

//! "1200 K", "1700 F", "10 MPa", "1450 psia", ... from the SI value of the quantity
std::string describe(Quantity quantity, double si_value, Units units);

//! Throws RangeError unless 0 < p <= 100 MPa
void check_pressure(double p, Units units);
//! Throws RangeError unless 273.15 <= T <= 1073.15 K and 0 < p <= 100 MPa
void check_pt(double p, double T, Units units);

//! Throws RangeError unless lowest <= value <= highest, where value (an enthalpy or entropy)
//! is given at pressure p and the limits are its values at the lowest and highest temperature
void check_at_pressure(Quantity quantity, double value, double p, double lowest, double highest,
                       Units units);

//! Throws RangeError unless p lies on the saturation line (611.2 Pa to the critical pressure)
void check_saturation_pressure(double p, Units units);
//! Throws RangeError unless T lies on the saturation line (273.15 K to the critical temperature)
void check_saturation_temperature(double T, Units units);

}  // namespace heatbal::if97::detail
