// The classic four-heater plant of a screen file, as a plant description: every classic
// constant written out.

#include <cmath>
#include <string>

#include "heatbal/plant/plant_cycle.hpp"
#include "heatbal/plant_fields.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal::plant {

namespace {

// The classic plant's constants.
constexpr double CLASSIC_BTU_PER_KWH = 3413;
// The condenser field is read in inches of mercury: 1.5 becomes 0.736725 psia.
constexpr double PSIA_PER_INCH_HG = 0.49115;
// Closed heaters: feedwater this far below the shell's saturation, drain this far above the
// entering feedwater [F].
constexpr double CLASSIC_TTD = 10;
constexpr double CLASSIC_DCA = 10;
// Shell pressure times this gives the pressure at the turbine: a 100 psia shell draws steam at
// 107.5 psia.
constexpr double CLASSIC_EXTRACTION_PRESSURE_FACTOR = 1.075;
// Applied to the boiler outlet pressure: 2000 psia gives a 2140 psia drum. With blowdown,
// solve_cycle fails unless the product stays below the critical pressure.
constexpr double CLASSIC_DRUM_PRESSURE_FACTOR = 1.07;
constexpr double CLASSIC_REHEAT_PRESSURE_RATIO = 0.9;
// Heater numbers count from 1 at the boiler end; solve_cycle subtracts 1 to index its heaters.
constexpr int CLASSIC_OPEN_HEATER = 3;
constexpr int CLASSIC_REHEAT_AFTER_HEATER = 2;
constexpr int CLASSIC_BLOWDOWN_LIQUID_HEATER = 4;

}  // namespace

PlantDescription classic_plant_description(std::span<const float> field) {
  if (field.size() <= TEMPERATURE_LIMIT) {
    throw PlantCycleError("", "the field values hold " + std::to_string(field.size()) +
                                  " entries, " + std::to_string(TEMPERATURE_LIMIT + 1) + " needed");
  }
  // Field numbers index the span directly, so entry 0 is not checked. A NaN pressure would compare
  // unequal to 0 and put its heater in service.
  for (int k = 1; k <= TEMPERATURE_LIMIT; ++k) {
    if (!std::isfinite(field[k]))
      throw PlantCycleError("", "field " + std::to_string(k) + " is not a finite number");
  }
  PlantDescription plant;
  plant.units = UnitSystem::us;
  plant.btu_per_kwh = CLASSIC_BTU_PER_KWH;
  plant.boiler.pressure = field[BOILER_PRESSURE];
  plant.boiler.temperature = field[BOILER_TEMPERATURE];
  plant.boiler.flow = field[MAIN_STEAM_FLOW];
  plant.boiler.efficiency = field[BOILER_EFFICIENCY];
  plant.boiler.blowdown = field[PlantField::BLOWDOWN];
  plant.boiler.drum_pressure_factor = CLASSIC_DRUM_PRESSURE_FACTOR;
  // With the open heater out of service, 0 means no flash: the drum liquid then goes on to the
  // liquid heater unflashed.
  plant.boiler.flash_to_heater =
      field[heater_pressure_field(CLASSIC_OPEN_HEATER)] != 0 ? CLASSIC_OPEN_HEATER : 0;
  plant.boiler.liquid_to_heater = CLASSIC_BLOWDOWN_LIQUID_HEATER;
  plant.throttle.pressure_drop = field[PRESSURE_DROP];
  plant.throttle.process = ThrottleProcess::isothermal;
  plant.turbine.efficiency = field[TURBINE_EFFICIENCY];
  plant.turbine.expansion = ExpansionMode::line;
  plant.turbine.extraction_pressure_factor = CLASSIC_EXTRACTION_PRESSURE_FACTOR;
  // Exactly 1 turns reheat on. It then needs heater 2 in service, because that heater's extraction
  // is the cold reheat point.
  if (field[REHEAT] == 1) {
    Reheat reheat;
    reheat.after_heater = CLASSIC_REHEAT_AFTER_HEATER;
    // With a 400 psia shell at heater 2, the cold reheat is at 430 psia and the hot reheat at 387
    // psia.
    reheat.pressure_ratio = CLASSIC_REHEAT_PRESSURE_RATIO;
    reheat.temperature = double(field[BOILER_TEMPERATURE]);
    plant.reheat = reheat;
  }
  // The pressure the classic computes with, in psia.
  plant.condenser.pressure = field[CONDENSER_PRESSURE] * PSIA_PER_INCH_HG;
  plant.generator.efficiency = field[GENERATOR_EFFICIENCY];
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    Heater heater;
    heater.name = "heater " + std::to_string(k);
    heater.pressure = field[heater_pressure_field(k)];
    // Pressure 0 marks a heater out of service; it is still added, so the later heaters keep their
    // numbers.
    heater.in_service = heater.pressure != 0;
    heater.leak_off = field[heater_leakoff_field(k)];
    if (k == CLASSIC_OPEN_HEATER) {
      heater.type = HeaterType::open;
    } else {
      heater.type = HeaterType::closed;
      heater.ttd = CLASSIC_TTD;
      heater.dca = CLASSIC_DCA;
      // The last heater has none below to cascade into.
      heater.drains = k == HEATER_COUNT ? DrainRoute::condenser : DrainRoute::cascade;
    }
    plant.heaters.push_back(heater);
  }
  // Zero leaves the limit unset instead of setting a limit of 0.
  if (field[TEMPERATURE_LIMIT] != 0) plant.heater_temperature_limit = field[TEMPERATURE_LIMIT];
  return plant;
}

}  // namespace heatbal::plant
