// Every double of the plant balance, to the bit: a table of plants in US and SI units (heaters
// open and closed, drains cascaded, pumped forward and sent to the condenser, reheat after a
// heater and at its own pressure, line and section expansion, with and without pumps, the
// classic plant) against the values kept in tests/golden/plant_balance_bits.txt. Those values
// were written by the cycle before its property calls were made faster; a faster cycle must
// give every bit of every stream, heater, expansion, pump and total again, on a fresh context,
// on a context that has kept the results of earlier balances, and with nothing kept.
//
// To record the values once more (only when a result changes on purpose), run the test with
// HEATBAL_WRITE_PLANT_BITS=FILE; it writes the text there.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "heatbal/plant/plant_cycle.hpp"
#include "if97/plant_fields.hpp"
#include "plant_cycle/example_plants.hpp"

namespace heatbal::plant {
namespace {

using plant_testing::closed_heater;
using plant_testing::ideal_reheat_regenerative;
using plant_testing::seven_heaters;

struct BitsCase {
  const char* name;
  std::function<PlantDescription()> plant;
};

// The seven-heater unit in SI: the same layout, values rounded to SI figures.
PlantDescription seven_heaters_si() {
  PlantDescription plant = seven_heaters();
  plant.units = UnitSystem::si;
  plant.boiler.pressure = 172;
  plant.boiler.temperature = 540;
  plant.boiler.flow = 365;
  plant.throttle.pressure_drop = 7;
  plant.reheat->temperature = 540;
  plant.condenser.pressure_inhg.reset();
  plant.condenser.pressure = 0.068;
  plant.pumps->feed_pressure = 200;
  plant.pumps->condensate_pressure = 12.4;
  const double pressures[] = {62, 38.6, 17.2, 7.6, 3.1, 1.38, 0.48};
  for (std::size_t k = 0; k < plant.heaters.size(); ++k) {
    Heater& heater = plant.heaters[k];
    heater.pressure = pressures[k];
    if (heater.ttd) heater.ttd = *heater.ttd * 5 / 9;
    if (heater.dca) heater.dca = 5.5;
  }
  return plant;
}

const BitsCase BITS_CASES[] = {
    {"seven heaters", seven_heaters},
    {"seven heaters, line expansion",
     [] {
       PlantDescription plant = seven_heaters();
       plant.turbine.expansion = ExpansionMode::line;
       return plant;
     }},
    {"seven heaters, isothermal throttle, blowdown not flashed",
     [] {
       PlantDescription plant = seven_heaters();
       plant.throttle.process = ThrottleProcess::isothermal;
       plant.boiler.flash_to_heater = 0;
       plant.boiler.liquid_to_heater = 0;
       plant.boiler.drum_pressure_factor = 1.07;
       return plant;
     }},
    {"seven heaters, no pumps",
     [] {
       PlantDescription plant = seven_heaters();
       plant.pumps.reset();
       plant.heaters[5].drains = DrainRoute::cascade;
       plant.heaters[5].leak_off = 0.0005;
       return plant;
     }},
    {"reheat at its own pressure, two open heaters, two drains pumped forward",
     [] {
       PlantDescription plant = seven_heaters();
       plant.reheat->after_heater.reset();
       plant.reheat->pressure_ratio.reset();
       plant.reheat->pressure = 400;
       plant.reheat->pressure_drop = 30;
       plant.heaters[4].type = HeaterType::open;
       plant.heaters[4].ttd.reset();
       plant.heaters[4].dca.reset();
       plant.heaters[1].drains = DrainRoute::pump_forward;
       return plant;
     }},
    {"no heaters, no reheat",
     [] {
       PlantDescription plant = seven_heaters();
       plant.heaters.clear();
       plant.reheat.reset();
       plant.boiler.blowdown = 0;
       return plant;
     }},
    {"seven heaters in SI", seven_heaters_si},
    {"seven heaters in SI, line expansion, no blowdown",
     [] {
       PlantDescription plant = seven_heaters_si();
       plant.turbine.expansion = ExpansionMode::line;
       plant.boiler.blowdown = 0;
       return plant;
     }},
    {"ideal reheat-regenerative cycle (SI)", ideal_reheat_regenerative},
    {"SI, top heater pumps forward, drains to the condenser without pumps",
     [] {
       PlantDescription plant = ideal_reheat_regenerative();
       plant.turbine.efficiency = 0.85;
       plant.pumps->efficiency = 0.8;
       plant.pumps->motor_efficiency = 0.9;
       plant.heaters[0].drains = DrainRoute::pump_forward;
       plant.heaters[0].dca = 5;
       plant.heaters[0].leak_off = 0.003;
       plant.heaters.push_back(closed_heater("low", 1, 3, 6, DrainRoute::condenser));
       return plant;
     }},
    {"SI, no pumps",
     [] {
       PlantDescription plant = seven_heaters_si();
       plant.pumps.reset();
       plant.heaters[5].drains = DrainRoute::condenser;
       return plant;
     }},
    {"classic plant (sample screen file)",
     [] { return classic_plant_description(if97_testing::sample_plant()); }},
    {"classic plant, heaters 2 and 4 only",
     [] {
       if97_testing::Fields fields = if97_testing::sample_plant();
       fields[heater_pressure_field(1)] = 0;
       fields[heater_pressure_field(3)] = 0;
       return classic_plant_description(fields);
     }},
};

void put(std::ostringstream& out, const char* what, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  out << ' ' << what << '=' << text;
}

void put(std::ostringstream& out, const char* what, const std::optional<double>& value) {
  if (value) {
    put(out, what, *value);
  } else {
    out << ' ' << what << "=none";
  }
}

// Every double of the balance in hexadecimal, so that the text holds every bit.
std::string balance_text(const PlantBalance& b) {
  std::ostringstream out;
  for (const Stream& s : b.streams) {
    out << "  stream " << s.name << " [" << (s.state ? std::to_string(*s.state) : "-") << "]:";
    put(out, "p", s.pressure);
    put(out, "t", s.temperature);
    put(out, "h", s.enthalpy);
    put(out, "s", s.entropy);
    put(out, "x", s.quality);
    put(out, "m", s.flow);
    out << '\n';
  }
  for (const HeaterResult& h : b.heaters) {
    out << "  heater " << h.name << (h.in_service ? "" : " (out of service)") << ':';
    put(out, "ps", h.shell_pressure);
    put(out, "pe", h.extraction_pressure);
    put(out, "me", h.extraction_flow);
    put(out, "ml", h.leak_off_flow);
    put(out, "mf", h.feedwater_flow);
    put(out, "tin", h.feedwater_in_temperature);
    put(out, "tout", h.feedwater_out_temperature);
    put(out, "td", h.drain_temperature);
    put(out, "md", h.drain_flow);
    put(out, "ttd", h.ttd);
    put(out, "dca", h.dca);
    put(out, "he", h.extraction_enthalpy);
    put(out, "mfin", h.feedwater_in_flow);
    put(out, "hin", h.feedwater_in_enthalpy);
    put(out, "hout", h.feedwater_out_enthalpy);
    put(out, "hd", h.drain_enthalpy);
    put(out, "mdin", h.drains_in_flow);
    put(out, "hdin", h.drains_in_enthalpy);
    put(out, "hl", h.leak_off_enthalpy);
    put(out, "mflash", h.flash_flow);
    put(out, "hflash", h.flash_enthalpy);
    put(out, "mbl", h.blowdown_liquid_flow);
    put(out, "hbl", h.blowdown_liquid_enthalpy);
    out << '\n';
  }
  for (const Expansion& e : b.expansions) {
    out << "  expansion " << e.name << ':';
    put(out, "dh", e.enthalpy_drop);
    put(out, "m", e.flow);
    put(out, "kw", e.power);
    put(out, "gkw", e.generator_power);
    out << '\n';
  }
  for (const PumpResult& p : b.pumps) {
    out << "  pump " << p.name << ':';
    put(out, "m", p.flow);
    put(out, "pin", p.inlet_pressure);
    put(out, "pout", p.outlet_pressure);
    put(out, "dh", p.enthalpy_rise);
    put(out, "shaft", p.shaft_power);
    put(out, "kw", p.power);
    out << '\n';
  }
  const Totals& t = b.totals;
  out << "  totals:";
  put(out, "turbine_power", t.turbine_power);
  put(out, "generator_output", t.generator_output);
  put(out, "pump_power", t.pump_power);
  put(out, "pump_shaft_power", t.pump_shaft_power);
  put(out, "auxiliary_load", t.auxiliary_load);
  put(out, "net_output", t.net_output);
  put(out, "cycle_heat_input", t.cycle_heat_input);
  put(out, "boiler_heat_input", t.boiler_heat_input);
  put(out, "reheat_heat_input", t.reheat_heat_input);
  put(out, "condenser_duty", t.condenser_duty);
  put(out, "gross_heat_rate", t.gross_heat_rate);
  put(out, "turbine_cycle_heat_rate", t.turbine_cycle_heat_rate);
  put(out, "net_heat_rate", t.net_heat_rate);
  put(out, "thermal_efficiency", t.thermal_efficiency);
  out << '\n';
  for (const std::string& warning : b.warnings) out << "  warning: " << warning << '\n';
  return out.str();
}

// Every plant of the table calculated on the context `context_for` gives for it.
std::string all_balances_text(const std::function<CalculationContext&()>& context_for) {
  std::ostringstream out;
  for (const BitsCase& c : BITS_CASES) {
    out << c.name << '\n' << balance_text(calculate_plant(c.plant(), context_for()));
  }
  return out.str();
}

const char* const GOLDEN = HEATBAL_SOURCE_DIR "/tests/golden/plant_balance_bits.txt";

std::string golden_text() {
  std::ifstream file(GOLDEN);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Compares line by line so that a failure names the plant and the line.
void expect_golden(const std::string& actual) {
  const std::string expected = golden_text();
  ASSERT_FALSE(expected.empty()) << "missing " << GOLDEN;
  std::istringstream want(expected), got(actual);
  std::string plant, want_line, got_line;
  int line = 0;
  while (std::getline(want, want_line)) {
    ++line;
    ASSERT_TRUE(std::getline(got, got_line)) << "the balances end early at line " << line;
    if (want_line.rfind("  ", 0) != 0) plant = want_line;
    ASSERT_EQ(got_line, want_line) << plant << ", line " << line;
  }
  EXPECT_FALSE(std::getline(got, got_line)) << "more balances than kept: " << got_line;
}

TEST(PlantBalanceBits, EveryDoubleOnAFreshContextIsKept) {
  CalculationContext context;
  const std::string actual = all_balances_text([&]() -> CalculationContext& {
    context = CalculationContext();
    return context;
  });
  if (const char* path = std::getenv("HEATBAL_WRITE_PLANT_BITS")) {
    std::ofstream(path) << actual;
  }
  expect_golden(actual);
}

// A sweep or an optimizer keeps one context over many balances: the second round of the table
// finds every property call of the first one kept.
TEST(PlantBalanceBits, EveryDoubleOnAContextReusedAcrossBalancesIsKept) {
  CalculationContext context;
  const auto same = [&]() -> CalculationContext& { return context; };
  expect_golden(all_balances_text(same));
  expect_golden(all_balances_text(same));
}

TEST(PlantBalanceBits, EveryDoubleWithNothingKeptIsKept) {
  CalculationContext context(default_property_evaluation(), ResultReuse::off);
  expect_golden(all_balances_text([&]() -> CalculationContext& { return context; }));
}

}  // namespace
}  // namespace heatbal::plant
