// The screen file's IF97 balance, to the bit: every double of every state, section, heater and
// total of a table of screen plants (heater and reheat combinations, blowdown with and without
// a drum, lost leak-off of absent heaters), and the optimizer's kept plant, against the values
// kept in tests/golden/if97_classic_balances.txt. The values there were written by the IF97
// cycle of the screen file as it stood before the general cycle took it over; a difference in
// any bit of any value fails.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "if97/plant_fields.hpp"
#include "if97_cycle/if97_balance.hpp"
#include "if97_cycle/if97_optimizer.hpp"

namespace heatbal {
namespace {

using if97_testing::Fields;
using if97_testing::sample_plant;
using if97_testing::sample_plant_with;

struct ScreenPlant {
  std::string name;
  Fields fields;
};

// Every combination of heaters in service (reheat only where heater 2 is), and variants of the
// sample that reach the cycle's other branches.
std::vector<ScreenPlant> screen_plants() {
  std::vector<ScreenPlant> plants;
  for (int present = 0; present < 16; ++present) {
    for (int reheat = 0; reheat <= 1; ++reheat) {
      if (reheat == 1 && (present & 2) == 0) continue;
      Fields fields = sample_plant();
      std::string name = "heaters";
      for (int k = 1; k <= 4; ++k) {
        if ((present & (1 << (k - 1))) == 0) {
          fields[heater_pressure_field(k)] = 0;
        } else {
          name += " " + std::to_string(k);
        }
      }
      fields[REHEAT] = float(reheat);
      name += reheat == 1 ? ", reheat" : ", no reheat";
      plants.push_back({name, fields});
    }
  }
  plants.push_back({"no blowdown", sample_plant_with({{BLOWDOWN, 0}})});
  plants.push_back({"no drum (supercritical, no blowdown)",
                    sample_plant_with({{BOILER_PRESSURE, 3500}, {BLOWDOWN, 0}})});
  plants.push_back(
      {"drum just below the critical pressure", sample_plant_with({{BOILER_PRESSURE, 2990}})});
  plants.push_back({"no leak-off", sample_plant_with({{HEATER_1_LEAKOFF, 0},
                                                      {HEATER_2_LEAKOFF, 0},
                                                      {HEATER_3_LEAKOFF, 0},
                                                      {HEATER_4_LEAKOFF, 0}})});
  plants.push_back({"wet exhaust, low efficiency",
                    sample_plant_with({{TURBINE_EFFICIENCY, .7f}, {BOILER_TEMPERATURE, 850}})});
  plants.push_back({"close heater pressures", sample_plant_with({{HEATER_1_PRESSURE, 200},
                                                                 {HEATER_2_PRESSURE, 190},
                                                                 {HEATER_3_PRESSURE, 30},
                                                                 {HEATER_4_PRESSURE, 28}})});
  plants.push_back({"heater above the throttle pressure",
                    sample_plant_with({{HEATER_1_PRESSURE, 1400}, {REHEAT, 0}})});
  plants.push_back(
      {"no pressure drop, odd efficiencies", sample_plant_with({{PRESSURE_DROP, 0},
                                                                {BOILER_EFFICIENCY, .913f},
                                                                {GENERATOR_EFFICIENCY, .9731f},
                                                                {CONDENSER_PRESSURE, 2.7f}})});
  plants.push_back({"reheat flag other than 1", sample_plant_with({{REHEAT, 2}})});
  plants.push_back({"temperature limit", sample_plant_with({{TEMPERATURE_LIMIT, 420}})});
  return plants;
}

void put(std::ostringstream& out, const char* what, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  out << ' ' << what << '=' << text;
}

// Every double of the balance, in hexadecimal so that the text holds every bit.
std::string balance_text(const If97Balance& b) {
  std::ostringstream out;
  for (int i = 1; i <= STATE_COUNT; ++i) {
    out << "  state " << i << ':';
    put(out, "p", b.state_pressure[i]);
    put(out, "t", b.state_temperature[i]);
    put(out, "h", b.state_enthalpy[i]);
    put(out, "m", b.state_flow[i]);
    put(out, "x", b.state_quality[i]);
    put(out, "dh", b.section_enthalpy_drop[i]);
    put(out, "kw", b.section_power[i]);
    out << '\n';
  }
  out << "  scalars:";
  put(out, "boiler_efficiency", b.boiler_efficiency);
  put(out, "turbine_efficiency", b.turbine_efficiency);
  put(out, "generator_efficiency", b.generator_efficiency);
  for (int k = 1; k <= HEATER_COUNT; ++k) put(out, "leakoff", b.leakoff_flow[k]);
  put(out, "reheat_flag", b.reheat_flag);
  put(out, "heater_temp_limit", b.heater_temp_limit);
  put(out, "hot_reheat_pressure", b.hot_reheat_pressure);
  put(out, "hot_reheat_temperature", b.hot_reheat_temperature);
  put(out, "hot_reheat_enthalpy", b.hot_reheat_enthalpy);
  put(out, "flash_fraction", b.flash_fraction);
  out << " blowdown_return=";
  if (b.blowdown_return_enthalpy) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", *b.blowdown_return_enthalpy);
    out << text;
  } else {
    out << "none";
  }
  put(out, "generator_output", b.generator_output);
  put(out, "boiler_heat_input", b.boiler_heat_input);
  put(out, "reheat_heat_input", b.reheat_heat_input);
  put(out, "gross_heat_rate", b.gross_heat_rate);
  out << '\n';
  return out.str();
}

std::string all_balances_text() {
  std::ostringstream out;
  for (const ScreenPlant& plant : screen_plants()) {
    out << plant.name << '\n' << balance_text(run_heat_balance_if97(plant.fields));
  }
  If97Balance optimized = run_heat_balance_if97(sample_plant());
  optimize_extraction_pressures(optimized);
  out << "sample, optimized\n" << balance_text(optimized);
  return out.str();
}

const char* const GOLDEN = HEATBAL_SOURCE_DIR "/tests/golden/if97_classic_balances.txt";

TEST(ClassicIdentity, EveryDoubleOfTheScreenPlantsIf97BalanceIsKept) {
  const std::string actual = all_balances_text();
  std::ifstream file(GOLDEN);
  ASSERT_TRUE(file) << "missing " << GOLDEN;
  std::stringstream expected;
  expected << file.rdbuf();
  // Compare plant by plant so that a failure names the plant and the line.
  std::istringstream want(expected.str()), got(actual);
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

}  // namespace
}  // namespace heatbal
