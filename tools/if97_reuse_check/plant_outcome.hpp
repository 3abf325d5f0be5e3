#pragma once
// Everything an IF97 optimizer run of one plant gives, as bits: the first balance, every trial
// and pass, the result, and the messages of the errors on the way.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "heatbal/calculation_context.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal::if97_reuse_check {

using FieldValues = std::array<float, MAX_FIELDS + 1>;

struct PlantOutcome {
  std::vector<std::uint64_t> bits;  // every double, count and flag, in the order produced
  std::string messages;             // every error message, each ended by a newline
  std::uint64_t balances = 0;       // balances calculated
  bool failed = false;              // the first balance or the search failed

  bool operator==(const PlantOutcome& other) const {
    return bits == other.bits && messages == other.messages && balances == other.balances &&
           failed == other.failed;
  }
};

//! The first balance of the plant and a full search from it, in the context given
PlantOutcome plant_outcome(const FieldValues& fields, CalculationContext& context);

}  // namespace heatbal::if97_reuse_check
