#pragma once
// Plausibility rules over a plant balance: what a sound balance of a real plant looks like.
// Each rule that does not hold gives one line naming the heater, stream or total and its
// value in the plant's units.

#include <string>
#include <vector>

#include "heatbal/plant/plant_balance.hpp"

namespace heatbal::plant {

// The exhaust is too wet for the last stages below this quality.
inline constexpr double LOWEST_EXHAUST_QUALITY = 0.85;

// Closed heaters whose TTD leaves the feedwater above the shell's saturation (a negative TTD)
// or whose drain leaves colder than the feedwater entering (a negative DCA); extraction flows,
// the exhaust flow and expansion powers not above 0; a wet exhaust below 0.85 quality; a heat
// rate at the generator below one kWh's worth of heat (3412.14 Btu/kWh, 3600 kJ/kWh).
std::vector<std::string> check_plant_balance(const PlantBalance& balance);

}  // namespace heatbal::plant
