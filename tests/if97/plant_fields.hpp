#pragma once
// Field values 1..20 of plants for the IF97 cycle tests: the sample plant of hb.scr and
// variants of it.

#include <array>
#include <initializer_list>
#include <utility>

#include "heatbal/plant_fields.hpp"

namespace heatbal::if97_testing {

// Field k at entry k; entry 0 unused.
using Fields = std::array<float, 21>;

// The sample plant (hb.scr): 1000 F, 1450 psia, 480000 lb/h, heaters at 380, 170, 55 and
// 12 psia, reheat.
inline Fields sample_plant() {
  return {0,   1000,  1450, 480000, .01f, 60,    .88f, .86f,   .985f, 1.5f, 0,
          380, .001f, 170,  .0015f, 55,   .001f, 12,   .0005f, 1,     0};
}

// The sample plant with some fields changed.
inline Fields sample_plant_with(std::initializer_list<std::pair<PlantField, float>> changes) {
  Fields fields = sample_plant();
  for (const auto& [field, value] : changes) fields[field] = value;
  return fields;
}

}  // namespace heatbal::if97_testing
