#include "diagram/diagram_input_from.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "diagram/diagram_plants.hpp"

namespace heatbal::diagram {
namespace {

using diagram_testing::calculated_plant;
using diagram_testing::heater_combination;
using diagram_testing::PlantFields;
using diagram_testing::sample_fields;
using diagram_testing::sample_with;

// The states whose entries hold values in a calculated balance, table by table.
const std::set<int> PRESSURE_STATES = {1, 2, 3, 4, 5, 17, 20, 21, 22, 23, 24, 25};
const std::set<int> TEMPERATURE_STATES = {11, 12, 13, 14, 15, 17, 20, 21, 22, 23, 24, 25};
const std::set<int> ENTHALPY_STATES = {1,  2,  3,  4,  6,  7,  8,  9,  11, 12, 13,
                                       14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25};
const std::set<int> FLOW_STATES = {1, 2, 3, 4, 5, 15, 16, 17, 18, 20};
const std::set<int> SECTION_STATES = {21, 22, 23, 24, 25};

// The states a plant without heater k lacks, and the leak-off states of a plant without
// leak-off steam.
std::set<int> states_of_absent_heaters(const PlantModel& plant) {
  std::set<int> absent;
  const auto missing = [&](int k) { return plant.state_pressure[k] == 0; };
  for (int k = 1; k <= 4; ++k) {
    if (missing(k)) absent.insert({k, 20 + k});
  }
  if (missing(1)) absent.insert(6);
  if (missing(2)) absent.insert(7);
  if (missing(4)) absent.insert(8);
  if (missing(1) && missing(2)) absent.insert(9);
  if (plant.state_flow[18] == 0) absent.insert({18, 19});
  return absent;
}

void expect_table(const char* name, const std::optional<double> StateValues::*value,
                  const std::set<int>& defined, const std::set<int>& absent,
                  const StateTable& table, const DiagramInput& input, const std::string& plant) {
  for (int state = 1; state <= 25; ++state) {
    const std::optional<double>& entry = input.state[state].*value;
    if (defined.contains(state) && !absent.contains(state)) {
      ASSERT_TRUE(entry.has_value()) << plant << ": " << name << " " << state;
      EXPECT_EQ(*entry, static_cast<double>(table[state])) << plant << ": " << name << " " << state;
    } else {
      EXPECT_FALSE(entry.has_value()) << plant << ": " << name << " " << state;
    }
  }
}

void expect_input_of(const PlantFields& fields, const std::string& name) {
  const PlantModel plant = calculated_plant(fields);
  const DiagramInput input = diagram_input_from(plant, name, "IAPWS-IF97");
  const std::set<int> absent = states_of_absent_heaters(plant);
  expect_table("pressure", &StateValues::pressure, PRESSURE_STATES, absent, plant.state_pressure,
               input, name);
  expect_table("temperature", &StateValues::temperature, TEMPERATURE_STATES, absent,
               plant.state_temperature, input, name);
  expect_table("enthalpy", &StateValues::enthalpy, ENTHALPY_STATES, absent, plant.state_enthalpy,
               input, name);
  expect_table("flow", &StateValues::flow, FLOW_STATES, absent, plant.state_flow, input, name);
  expect_table("quality", &StateValues::quality, SECTION_STATES, absent, plant.state_quality, input,
               name);
  expect_table("section power", &StateValues::section_power, SECTION_STATES, absent,
               plant.section_power, input, name);

  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(input.heater_present[k], plant.state_pressure[k] != 0) << name << " heater " << k;
    const bool has_leakoff = input.heater_present[k] && plant.leakoff_flow[k] != 0;
    ASSERT_EQ(input.leakoff_flow[k].has_value(), has_leakoff) << name << " heater " << k;
    if (has_leakoff) {
      EXPECT_EQ(*input.leakoff_flow[k], plant.leakoff_flow[k]);
    }
  }
  const bool reheat = plant.reheat_flag == 1;
  EXPECT_EQ(input.reheat, reheat) << name;
  EXPECT_EQ(input.hot_reheat_pressure.has_value(), reheat) << name;
  EXPECT_EQ(input.hot_reheat_temperature.has_value(), reheat) << name;
  EXPECT_EQ(input.hot_reheat_enthalpy.has_value(), reheat) << name;
  EXPECT_EQ(input.reheat_heat_input.has_value(), reheat) << name;
  if (reheat) {
    EXPECT_EQ(*input.hot_reheat_pressure, plant.hot_reheat_pressure);
    EXPECT_EQ(*input.hot_reheat_enthalpy, plant.hot_reheat_enthalpy);
    EXPECT_EQ(*input.reheat_heat_input, plant.reheat_heat_input);
  }
  EXPECT_EQ(input.flash_fraction.has_value(), plant.state_pressure[3] != 0) << name;
  EXPECT_EQ(input.generator_output, static_cast<double>(plant.generator_output));
  EXPECT_EQ(input.gross_heat_rate, static_cast<double>(plant.gross_heat_rate));
  EXPECT_EQ(input.boiler_heat_input, static_cast<double>(plant.boiler_heat_input));
  EXPECT_EQ(input.plant_name, name);
  EXPECT_EQ(input.property_model, "IAPWS-IF97");
}

TEST(DiagramInputFrom, MarksExactlyTheEntriesTheBalanceDefines) {
  expect_input_of(sample_fields(), "hb.scr");
  expect_input_of(sample_with({{19, 0}}), "no reheat");
  expect_input_of(sample_with({{12, 0}, {14, 0}, {16, 0}, {18, 0}}), "no leak-off");
}

TEST(DiagramInputFrom, DropsTheStatesOfAbsentHeaters) {
  for (unsigned heaters = 0; heaters < 16; ++heaters) {
    for (const bool reheat : {false, true}) {
      if (reheat && (heaters & 0b0010) == 0) continue;  // reheat needs extraction point 2
      expect_input_of(heater_combination(heaters, reheat),
                      "heaters " + std::to_string(heaters) + (reheat ? " reheat" : ""));
    }
  }
}

TEST(DiagramInputFrom, AHeaterWithoutLeakoffHasNone) {
  const DiagramInput input = diagram_input_from(calculated_plant(sample_with({{14, 0}})), "hb.scr");
  EXPECT_FALSE(input.leakoff_flow[2].has_value());
  EXPECT_TRUE(input.leakoff_flow[1].has_value());
  EXPECT_EQ(input.property_model, "fits");
}

}  // namespace
}  // namespace heatbal::diagram
