#pragma once
// The general regenerative cycle on IAPWS-IF97, and the classic four-heater plant as a plant
// description.

#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "heatbal/calculation_context.hpp"
#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/plant/plant_description.hpp"

namespace heatbal::plant {

// A plant that cannot be calculated. key() names the plant file key at fault where there is
// one ("heater.3.ttd", "reheat.pressure", "boiler.blowdown"), else it is empty; what() says
// why, in the plant's units.
class PlantCycleError : public std::runtime_error {
 public:
  PlantCycleError(std::string key, const std::string& message)
      : std::runtime_error(message), key_(std::move(key)) {}
  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

//! The balance of the plant with IF97 properties in double precision, warnings included.
//! Safe to call from many threads with a context each. Throws PlantCycleError.
PlantBalance calculate_plant(const PlantDescription& plant, CalculationContext& context);

//! The classic plant of a screen file: field_value[k] is field k (1..20; entry 0 unused, at
//! least 21 entries). Every classic constant is written out (3413 Btu/kWh, TTD and DCA 10 F,
//! extraction pressure factor 1.075, drum pressure factor 1.07, the isothermal throttle, reheat
//! after heater 2 at 0.9, ...), the condenser pressure as the psia value the classic computes
//! with, absent heaters (pressure 0) out of service. Calculated, it gives what the screen
//! file's IF97 balance gives, to the bit. Throws PlantCycleError on a non-finite field.
PlantDescription classic_plant_description(std::span<const float> field_value);

}  // namespace heatbal::plant
