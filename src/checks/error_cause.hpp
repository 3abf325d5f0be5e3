#pragma once
// The cause of a failed calculation in the plant's own terms: which field, state, heater or
// turbine section the failing operation was working on.
//
//   PlantModel plant;  // a fresh model: what the calculation writes shows how far it came
//   try {
//     load_plant_inputs(field_value, plant);
//     run_heat_balance(plant, context);
//   } catch (const RunTimeError& error) {
//     if (auto cause = find_error_cause(field_value, plant, error.site())) ... cause->text
//   }

#include <optional>
#include <span>
#include <string>

#include "heatbal/plant_model.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal {

struct ErrorCause {
  std::string text;  // "condenser pressure (field 9) is 0"
  int field = 0;     // the field it names, 0 for none
  int state = 0;     // the state it names, 0 for none
};

// The cause of a run-time error raised by loading `field_value` into a fresh PlantModel and
// calculating it; `partial` is that model as the failure left it. Nothing for a site outside
// the calculation (the console, the form).
std::optional<ErrorCause> find_error_cause(std::span<const float> field_value,
                                           const PlantModel& partial, const ErrorSite& site);

}  // namespace heatbal
