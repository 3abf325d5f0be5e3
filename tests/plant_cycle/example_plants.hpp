#pragma once
// The plants of examples/*.toml built in C++: the ideal reheat-regenerative textbook cycle and
// the seven-heater unit.

#include "heatbal/plant/plant_description.hpp"

namespace heatbal::plant_testing {

using namespace heatbal::plant;

// examples/ideal-reheat-regenerative.toml: 150 bar 600 C, reheat at 40 bar to 600 C, a closed
// heater at 40 bar whose drain is trapped into an open heater at 5 bar, condenser 0.1 bar;
// turbines and pumps isentropic, no losses anywhere.
inline PlantDescription ideal_reheat_regenerative() {
  PlantDescription plant;
  plant.title = "Ideal reheat-regenerative cycle, one closed and one open feedwater heater";
  plant.units = UnitSystem::si;
  plant.boiler.pressure = 150;
  plant.boiler.temperature = 600;
  plant.boiler.flow = 1;
  plant.turbine.efficiency = 1;
  Reheat reheat;
  reheat.after_heater = 1;
  reheat.temperature = 600;
  plant.reheat = reheat;
  plant.condenser.pressure = 0.1;
  Pumps pumps;
  pumps.efficiency = 1;
  plant.pumps = pumps;
  Heater closed;
  closed.name = "closed heater";
  closed.pressure = 40;
  closed.ttd = 0;  // the feedwater leaves at the extraction steam's saturation temperature
  closed.drains = DrainRoute::cascade;  // trapped into the open heater
  Heater open;
  open.name = "open heater";
  open.type = HeaterType::open;
  open.pressure = 5;
  plant.heaters = {closed, open};
  return plant;
}

inline Heater closed_heater(const char* name, double pressure, double ttd,
                            std::optional<double> dca, DrainRoute drains) {
  Heater heater;
  heater.name = name;
  heater.pressure = pressure;
  heater.ttd = ttd;
  heater.dca = dca;
  heater.drains = drains;
  return heater;
}

// examples/seven-heaters.toml: a reheat unit of about 400 MW with three high-pressure heaters,
// a deaerator with the boiler feed pump after it, and three low-pressure heaters, the middle
// one's drain pumped forward.
inline PlantDescription seven_heaters() {
  PlantDescription plant;
  plant.title = "Reheat unit with seven feedwater heaters, a deaerator and a feed pump";
  plant.units = UnitSystem::us;
  plant.boiler.pressure = 2500;
  plant.boiler.temperature = 1000;
  plant.boiler.flow = 2.9e6;
  plant.boiler.efficiency = 0.89;
  plant.boiler.blowdown = 0.005;
  plant.boiler.flash_to_heater = 4;
  plant.boiler.liquid_to_heater = 5;
  plant.throttle.pressure_drop = 100;
  plant.throttle.process = ThrottleProcess::isenthalpic;
  plant.turbine.efficiency = 0.88;
  plant.turbine.expansion = ExpansionMode::section;
  plant.turbine.extraction_pressure_factor = 1.05;
  plant.turbine.exhaust_efficiency = 0.80;
  Reheat reheat;
  reheat.after_heater = 2;
  reheat.pressure_ratio = 0.92;
  reheat.temperature = 1000;
  plant.reheat = reheat;
  plant.condenser.pressure_inhg = 2.0;
  plant.generator.efficiency = 0.987;
  plant.generator.mechanical_loss = 2500;
  plant.generator.auxiliary_load = 12000;
  Pumps pumps;
  pumps.efficiency = 0.83;
  pumps.motor_efficiency = 0.95;
  pumps.feed_pressure = 2900;
  pumps.condensate_pressure = 180;
  plant.pumps = pumps;
  plant.heaters = {
      closed_heater("HP heater 1", 900, 0, 10, DrainRoute::cascade),
      closed_heater("HP heater 2", 560, 0, 10, DrainRoute::cascade),
      closed_heater("HP heater 3", 250, 3, 10, DrainRoute::cascade),
      Heater{},
      closed_heater("LP heater 5", 45, 5, 10, DrainRoute::cascade),
      closed_heater("LP heater 6", 20, 5, std::nullopt, DrainRoute::pump_forward),
      closed_heater("LP heater 7", 7, 5, 10, DrainRoute::condenser),
  };
  Heater& deaerator = plant.heaters[3];
  deaerator.name = "deaerator";
  deaerator.type = HeaterType::open;
  deaerator.pressure = 110;
  deaerator.leak_off = 0.0008;
  plant.heaters[0].efficiency = 0.86;
  return plant;
}

}  // namespace heatbal::plant_testing
