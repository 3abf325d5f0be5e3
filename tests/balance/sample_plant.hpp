#pragma once
// Field values of the sample reheat plant with four feedwater heaters, and small helpers to
// load and calculate a variant of it.

#include <array>
#include <initializer_list>
#include <utility>

#include "heatbal/heat_balance.hpp"
#include "heatbal/plant_fields.hpp"
#include "heatbal/plant_model.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal::sample {

using FieldValues = std::array<float, MAX_FIELDS + 1>;

// Field numbers of the plant data, as sample::HEATER_1_PRESSURE and so on.
using Field = PlantField;
using enum PlantField;

// The sample plant: 1000 F, 1450 psia, 480000 lb/h, heaters at 380, 170, 55 and 12 psia, reheat.
inline FieldValues fields() {
  FieldValues field{};
  const std::array<float, 21> sample = {0,      1000,  1450,  480000, .01f,   60,    .88f,
                                        .86f,   .985f, 1.5f,  0,      380,    .001f, 170,
                                        .0015f, 55,    .001f, 12,     .0005f, 1,     0};
  for (int k = 1; k <= 20; ++k) field[k] = sample[k];
  return field;
}

// The sample plant with some fields changed.
inline FieldValues with(std::initializer_list<std::pair<Field, float>> changes) {
  FieldValues field = fields();
  for (const auto& [number, value] : changes) field[number] = value;
  return field;
}

inline PlantModel loaded(const FieldValues& field) {
  PlantModel plant;
  load_plant_inputs(field, plant);
  return plant;
}

inline PlantModel calculated(const FieldValues& field) {
  PlantModel plant = loaded(field);
  CalculationContext context;
  run_heat_balance(plant, context);
  return plant;
}

}  // namespace heatbal::sample
