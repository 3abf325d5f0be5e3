// The general plant cycle: conservation of mass and energy over plants of every kind, the
// ideal textbook cycle against a hand calculation, the drains pumped forward solved together,
// the same plant in SI and US units, the errors and the warnings.

#include "heatbal/plant/plant_cycle.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "plant_cycle/example_plants.hpp"

namespace heatbal::plant {
namespace {

using plant_testing::closed_heater;
using plant_testing::ideal_reheat_regenerative;
using plant_testing::seven_heaters;

constexpr double CONSERVATION_TOLERANCE = 1e-9;  // relative

PlantBalance calculate(const PlantDescription& plant) {
  CalculationContext context;
  return calculate_plant(plant, context);
}

// A heat flow in the plant's heat flow unit from kW.
double heat_flow_from_kw(const PlantDescription& plant, double kw) {
  return plant.units == UnitSystem::us ? kw * plant.btu_per_kwh : kw;
}

double relative(double difference, double scale) {
  return std::abs(difference) / std::abs(scale);
}

// Conservation holds only with the physical options: an isenthalpic throttle, no blowdown,
// every heater in service.
PlantDescription conservative(PlantDescription plant) {
  plant.throttle.process = ThrottleProcess::isenthalpic;
  plant.boiler.blowdown = 0;
  return plant;
}

struct ConservationCase {
  const char* name;
  std::function<PlantDescription()> plant;
};

PlantDescription no_heaters() {
  PlantDescription plant = seven_heaters();
  plant.heaters.clear();
  plant.reheat.reset();
  return plant;
}

PlantDescription closed_heaters_to_condenser_no_pumps() {
  PlantDescription plant = seven_heaters();
  plant.pumps.reset();
  plant.heaters = {closed_heater("A", 600, 5, 10, DrainRoute::cascade),
                   closed_heater("B", 200, -2, std::nullopt, DrainRoute::condenser),
                   closed_heater("C", 30, 5, 8, DrainRoute::cascade)};
  plant.heaters[0].leak_off = 0.002;
  plant.heaters[2].leak_off = 0.001;
  plant.reheat->after_heater = 1;
  plant.turbine.expansion = ExpansionMode::line;
  return plant;
}

PlantDescription reheat_at_own_pressure_two_open_heaters() {
  PlantDescription plant = seven_heaters();
  plant.reheat->after_heater.reset();
  plant.reheat->pressure_ratio.reset();
  plant.reheat->pressure = 400;
  plant.reheat->pressure_drop = 30;
  plant.heaters[4].type = HeaterType::open;  // a second open heater at 45 psia
  plant.heaters[4].ttd.reset();
  plant.heaters[4].dca.reset();
  plant.heaters[1].drains = DrainRoute::pump_forward;
  return plant;
}

PlantDescription top_heater_pumps_forward_si() {
  PlantDescription plant = ideal_reheat_regenerative();
  plant.turbine.efficiency = 0.85;
  plant.pumps->efficiency = 0.8;
  plant.pumps->motor_efficiency = 0.9;
  plant.heaters[0].drains = DrainRoute::pump_forward;
  plant.heaters[0].dca = 5;
  plant.heaters[0].leak_off = 0.003;
  plant.heaters.push_back(closed_heater("low", 1, 3, 6, DrainRoute::cascade));
  return plant;
}

const ConservationCase CONSERVATION_CASES[] = {
    {"seven heaters", [] { return conservative(seven_heaters()); }},
    {"seven heaters, line expansion",
     [] {
       PlantDescription plant = conservative(seven_heaters());
       plant.turbine.expansion = ExpansionMode::line;
       return plant;
     }},
    {"no heaters", [] { return conservative(no_heaters()); }},
    {"closed heaters, drains to the condenser, no pumps",
     [] { return conservative(closed_heaters_to_condenser_no_pumps()); }},
    {"reheat at its own pressure, two open heaters",
     [] { return conservative(reheat_at_own_pressure_two_open_heaters()); }},
    {"SI, top heater pumps forward", [] { return top_heater_pumps_forward_si(); }},
    {"ideal textbook cycle", [] { return ideal_reheat_regenerative(); }},
};

TEST(PlantCycle, HeatInAndPumpWorkEqualTurbinePowerAndCondenserDuty) {
  for (const ConservationCase& c : CONSERVATION_CASES) {
    SCOPED_TRACE(c.name);
    const PlantDescription plant = c.plant();
    const PlantBalance b = calculate(plant);
    const Totals& t = b.totals;
    const double in = t.cycle_heat_input + heat_flow_from_kw(plant, t.pump_shaft_power);
    const double out = heat_flow_from_kw(plant, t.turbine_power) + t.condenser_duty;
    EXPECT_LT(relative(in - out, in), CONSERVATION_TOLERANCE) << in << " in, " << out << " out";
  }
}

// What the shell takes in besides the feedwater: flows and heat.
struct ShellInputs {
  double flow;
  double heat;
};

ShellInputs shell_inputs(const PlantBalance& b, const HeaterResult& h) {
  const double leak_off_enthalpy = b.find_stream("main steam")->enthalpy;
  return {h.extraction_flow + h.leak_off_flow + h.drains_in_flow,
          h.extraction_flow * h.extraction_enthalpy + h.leak_off_flow * leak_off_enthalpy +
              h.drains_in_flow * h.drains_in_enthalpy};
}

TEST(PlantCycle, EveryHeatersMassAndEnergyBalanceCloses) {
  for (const ConservationCase& c : CONSERVATION_CASES) {
    SCOPED_TRACE(c.name);
    const PlantBalance b = calculate(c.plant());
    for (const HeaterResult& h : b.heaters) {
      SCOPED_TRACE(h.name);
      const ShellInputs shell = shell_inputs(b, h);
      if (h.type == HeaterType::closed) {
        EXPECT_LT(relative(shell.flow - *h.drain_flow, *h.drain_flow), CONSERVATION_TOLERANCE);
        const double taken =
            h.feedwater_flow * (h.feedwater_out_enthalpy - h.feedwater_in_enthalpy);
        const double given = shell.heat - *h.drain_flow * *h.drain_enthalpy;
        EXPECT_LT(relative(given - taken, taken), CONSERVATION_TOLERANCE);
      } else {
        const double in_flow = h.feedwater_in_flow + shell.flow;
        EXPECT_LT(relative(in_flow - h.feedwater_flow, h.feedwater_flow), CONSERVATION_TOLERANCE);
        const double in_heat = h.feedwater_in_flow * h.feedwater_in_enthalpy + shell.heat;
        const double out_heat = h.feedwater_flow * h.feedwater_out_enthalpy;
        EXPECT_LT(relative(in_heat - out_heat, out_heat), CONSERVATION_TOLERANCE);
      }
    }
  }
}

// The mix of a drain pumped forward: the feedwater of the heater it leaves and the pumped
// drain give the stream the heater above takes in, to the last bit that rounding allows.
TEST(PlantCycle, DrainsPumpedForwardMixIntoWhatTheHeaterAboveTakesIn) {
  for (const ConservationCase& c : CONSERVATION_CASES) {
    SCOPED_TRACE(c.name);
    const PlantDescription plant = c.plant();
    const PlantBalance b = calculate(plant);
    for (std::size_t k = 0; k < plant.heaters.size(); ++k) {
      const Heater& d = plant.heaters[k];
      if (d.type == HeaterType::open || d.drains != DrainRoute::pump_forward) continue;
      const HeaterResult& h = b.heaters[k];
      SCOPED_TRACE(h.name);
      const Stream* pumped = b.find_stream(h.name + " drain pumped forward");
      const Stream* mix = b.find_stream("feedwater leaving " + h.name + " with its drain");
      ASSERT_NE(pumped, nullptr);
      ASSERT_NE(mix, nullptr);
      EXPECT_LT(relative(h.feedwater_flow + *h.drain_flow - mix->flow, mix->flow),
                CONSERVATION_TOLERANCE);
      const double mixed =
          h.feedwater_flow * h.feedwater_out_enthalpy + *h.drain_flow * pumped->enthalpy;
      EXPECT_LT(relative(mixed - mix->flow * mix->enthalpy, mixed), 1e-15);
      if (k > 0) {
        const HeaterResult& above = b.heaters[k - 1];
        EXPECT_EQ(above.feedwater_in_enthalpy, mix->enthalpy);
        EXPECT_EQ(above.feedwater_in_temperature, mix->temperature);
        EXPECT_EQ(above.feedwater_in_flow, mix->flow);
      }
    }
  }
}

// The hand calculation, per kg of main steam, states from IF97 (kJ/kg, kJ/(kg K)):
//   1 condensate, saturated at 0.1 bar:          h1 = 191.8123, s1 = 0.649218
//   2 condensate pump to 5 bar, s2 = s1:         h2 = 192.3073
//   3 open heater outlet, saturated at 5 bar:    h3 = 640.1853, s3 = 1.860599
//   4 feed pump to 150 bar, s4 = s3:             h4 = 655.9699
//   5 closed heater outlet, 150 bar at Tsat(40 bar) = 250.3575 C: h5 = 1087.7281
//   6 closed heater drain, saturated at 40 bar:  h6 = 1087.4260 (trapped: h7 = h6 at 5 bar)
//   8 main steam, 150 bar 600 C:                 h8 = 3583.3076, s8 = 6.679733
//   9 cold reheat and extraction, 40 bar, s8:    h9 = 3153.9756
//   10 hot reheat, 40 bar 600 C:                 h10 = 3674.8479, s10 = 7.370440
//   11 extraction to the open heater, 5 bar:     h11 = 3013.5673
//   12 exhaust, 0.1 bar, s10:                    h12 = 2335.5937
// Closed heater: y (h9 - h6) = h5 - h4                     -> y = 0.208927
// Open heater:   z h11 + y h6 + (1 - y - z) h2 = h3        -> z = 0.092463
// Turbine:  (h8 - h9) + (1 - y)(h10 - h11) + (1 - y - z)(h11 - h12) = 1426.0920
// Pumps:    (1 - y - z)(h2 - h1) + (h4 - h3)                        = 16.1304
// Heat in:  (h8 - h5) + (1 - y)(h10 - h9)                           = 2907.6275
// Thermal efficiency = (1426.0920 - 16.1304) / 2907.6275 = 0.48492
TEST(PlantCycle, IdealReheatRegenerativeCycleHasTheTextbookEfficiency) {
  const PlantBalance b = calculate(ideal_reheat_regenerative());
  EXPECT_NEAR(b.totals.thermal_efficiency, 0.48492, 0.000005);
  EXPECT_NEAR(b.heaters[0].extraction_flow, 0.208927, 0.0000005);
  EXPECT_NEAR(b.heaters[1].extraction_flow, 0.092463, 0.0000005);
  EXPECT_NEAR(b.totals.turbine_power, 1426.0920, 0.0005);
  EXPECT_NEAR(b.totals.pump_shaft_power, 16.1304, 0.0005);
  EXPECT_NEAR(b.totals.cycle_heat_input, 2907.6275, 0.0005);
  EXPECT_TRUE(b.warnings.empty()) << b.warnings.front();
}

// Values in US units, exactly converted, give the same plant.
PlantDescription in_us_units(const PlantDescription& si) {
  const double psi_per_bar = 1 / 0.0689475729316836;  // 1 psi = 0.0689475729316836 bar
  const auto fahrenheit = [](double celsius) { return celsius * 1.8 + 32; };
  const double lb_per_h_per_kg_per_s = 3600 / 0.45359237;
  PlantDescription us = si;
  us.units = UnitSystem::us;
  us.boiler.pressure *= psi_per_bar;
  us.boiler.temperature = fahrenheit(si.boiler.temperature);
  us.boiler.flow *= lb_per_h_per_kg_per_s;
  us.reheat->temperature = fahrenheit(*si.reheat->temperature);
  us.condenser.pressure = *si.condenser.pressure * psi_per_bar;
  for (Heater& heater : us.heaters) heater.pressure *= psi_per_bar;
  return us;
}

TEST(PlantCycle, TheSamePlantInSiAndUsUnitsHasTheSameEfficiency) {
  const PlantDescription si = ideal_reheat_regenerative();
  const PlantBalance in_si = calculate(si);
  const PlantBalance in_us = calculate(in_us_units(si));
  EXPECT_NEAR(in_us.totals.thermal_efficiency, in_si.totals.thermal_efficiency, 1e-9);
  // Per unit of flow: 3600 / 0.45359237 lb/h per kg/s.
  EXPECT_NEAR(in_us.heaters[0].extraction_flow / (3600 / 0.45359237),
              in_si.heaters[0].extraction_flow, 1e-9);
}

}  // namespace
}  // namespace heatbal::plant
