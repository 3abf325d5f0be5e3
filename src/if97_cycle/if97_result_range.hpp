#pragma once
// The results of an IF97 balance must be finite numbers within the range of single precision,
// the range the fits' results are stored in: a plant whose numbers leave it (an efficiency of
// 1e-45, a blowdown fraction of 3.4e38) is refused with the first value that does, not shown as
// INF or as a flow no float holds.

#include <optional>
#include <string>

#include "if97_cycle/if97_balance.hpp"

namespace heatbal {

//! The first result of the balance that is not finite or lies beyond +-FLT_MAX, put into words
//! ("the gross heat rate is 6.57022e+48 Btu/kWh"); none when all are in range
std::optional<std::string> if97_result_out_of_range(const If97Balance& balance);

}  // namespace heatbal
