/*
 * Fills a plant model's inputs from the field values, deriving flows and pressures in extended
 * precision and rounding them to single with store(). The order matters: main steam flow is set
 * before the blowdown and leak-off flows taken from it, and condenser pressure before the
 * condensate temperature.
 */
#include <cstdint>

#include "balance/plant_loading.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/plant_fields.hpp"
#include "steam/extended_math.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {

namespace {

// Operation codes of the loads that can fail (a value beyond the single range when stored).
constexpr std::uint16_t OP_LOAD_BLOWDOWN_FLOW = 0x0002;
constexpr std::uint16_t OP_LOAD_TURBINE_INLET_PRESSURE = 0x0003;
constexpr std::uint16_t OP_LOAD_CONDENSER_PRESSURE = 0x0005;
constexpr std::uint16_t OP_LOAD_LEAKOFF_FLOW = 0x0006;
constexpr std::uint16_t OP_LOAD_LEAKOFF_TOTAL = 0x0008;

constexpr ErrorSite site(std::uint16_t operation) {
  return ErrorSite{Module::balance, operation};
}

// Inches of mercury to psia.
constexpr ext PSIA_PER_INCH_HG = lit(0.49115f);

}  // namespace

void load_plant_inputs(std::span<const float> field_value, PlantModel& plant,
                       PropertyEvaluation evaluation) {
  auto& p = plant.state_pressure;
  auto& t = plant.state_temperature;
  auto& m = plant.state_flow;
  auto& leakoff = plant.leakoff_flow;

  t[17] = field_value[BOILER_TEMPERATURE];
  p[17] = field_value[BOILER_PRESSURE];
  m[17] = field_value[MAIN_STEAM_FLOW];
  // Blowdown is given as a fraction of main steam flow: 0.01 of 1,000,000 lb/h is 10,000 lb/h.
  m[16] = store(ext(field_value[BLOWDOWN]) * ext(m[17]), site(OP_LOAD_BLOWDOWN_FLOW));
  p[20] = store(ext(p[17]) - ext(field_value[PRESSURE_DROP]), site(OP_LOAD_TURBINE_INLET_PRESSURE));
  plant.boiler_efficiency = field_value[BOILER_EFFICIENCY];
  plant.turbine_efficiency = field_value[TURBINE_EFFICIENCY];
  plant.generator_efficiency = field_value[GENERATOR_EFFICIENCY];
  // The field is in inches of mercury: 1.5 becomes about 0.737 psia.
  p[5] = store(ext(field_value[CONDENSER_PRESSURE]) * PSIA_PER_INCH_HG,
               site(OP_LOAD_CONDENSER_PRESSURE));
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    p[k] = field_value[heater_pressure_field(k)];
    // Also a fraction of main steam flow. It is loaded even for a heater at pressure 0, which the
    // balance treats as absent and whose leak-off it then clears.
    leakoff[k] =
        store(ext(field_value[heater_leakoff_field(k)]) * ext(m[17]), site(OP_LOAD_LEAKOFF_FLOW));
  }
  // The condensate leaves the condenser as saturated liquid.
  t[11] = sat_temp(p[5], evaluation);
  // The balance subtracts this total from main steam flow to get the turbine inlet flow.
  m[18] = store(ext(leakoff[1]) + ext(leakoff[2]) + ext(leakoff[3]) + ext(leakoff[4]),
                site(OP_LOAD_LEAKOFF_TOTAL));
  plant.reheat_flag = field_value[REHEAT];
  plant.heater_temp_limit = field_value[TEMPERATURE_LIMIT];
}

void load_plant_inputs(std::span<const float> field_value, PlantModel& plant) {
  load_plant_inputs(field_value, plant, default_property_evaluation());
}

}  // namespace heatbal
