/*
 * Turns a plant's field values into the data its diagram shows, by running the real calculation.
 * The fields are loaded into a plant model and balanced, and that model becomes a document and
 * then a diagram input. The optimizer path balances the plant first and builds its document from
 * the optimizer's final balance.
 */
#include "diagram/diagram_plants.hpp"

#include "diagram/diagram_input_from.hpp"
#include "heatbal/document/balance_document.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"

namespace heatbal::diagram_testing {

namespace {

constexpr int REHEAT_FIELD = 19;

// Heater pressures sit in every other field: heater 1 in field 11, heater 4 in field 17.
constexpr int heater_pressure_field(int k) {
  return 9 + 2 * k;
}

}  // namespace

PlantFields sample_fields() {
  return {0,   1000,  1450, 480000, .01f, 60,    .88f, .86f,   .985f, 1.5f, 0,
          380, .001f, 170,  .0015f, 55,   .001f, 12,   .0005f, 1,     0};
}

PlantFields sample_with(std::initializer_list<std::pair<int, float>> changes) {
  PlantFields fields = sample_fields();
  for (const auto& [field, value] : changes) fields[field] = value;
  return fields;
}

PlantFields heater_combination(unsigned heaters, bool reheat) {
  PlantFields fields = sample_fields();
  for (int k = 1; k <= 4; ++k) {
    // A zero pressure marks heater k as absent, so 0b0110 clears fields 11 and 17.
    if ((heaters & (1u << (k - 1))) == 0) fields[heater_pressure_field(k)] = 0;
  }
  fields[REHEAT_FIELD] = reheat ? 1 : 0;
  return fields;
}

PlantModel calculated_plant(const PlantFields& fields) {
  PlantModel plant;
  load_plant_inputs(fields, plant);
  CalculationContext context;
  run_heat_balance(plant, context);
  return plant;
}

diagram::DiagramInput balanced_input(const PlantFields& fields, const std::string& plant_name) {
  return diagram::diagram_input_from(document::document_from_fits(calculated_plant(fields)),
                                     plant_name);
}

diagram::DiagramInput optimized_input(const PlantFields& fields) {
  PlantModel plant = calculated_plant(fields);
  // A second context, since the one used for the first balance ended inside calculated_plant.
  CalculationContext context;
  return diagram::diagram_input_from(
      document::document_from_fits(optimize_extraction_pressures(plant, context).final_balance),
      "hb.scr");
}

}  // namespace heatbal::diagram_testing
