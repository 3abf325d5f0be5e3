#include "diagram/diagram_input_from.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "diagram/diagram_plants.hpp"
#include "heatbal/document/balance_document.hpp"
#include "heatbal/if97/us.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal::diagram {
namespace {

using diagram_testing::calculated_plant;
using diagram_testing::heater_combination;
using diagram_testing::PlantFields;
using diagram_testing::sample_fields;
using diagram_testing::sample_with;

// The states whose entries hold values in a calculated balance, table by table.
const std::set<int> PRESSURE_STATES = {1, 2, 3, 4, 5, 17, 20, 21, 22, 23, 24, 25};
// Drains 6 to 9 also have the temperature the model forms their enthalpy at; condensate,
// feedwater and drains the flows the mass balance gives them (see DerivedValues below).
const std::set<int> TEMPERATURE_STATES = {11, 12, 13, 14, 15, 17, 20, 21, 22, 23, 24, 25};
const std::set<int> DRAIN_STATES = {6, 7, 8, 9};
const std::set<int> DERIVED_FLOW_STATES = {6, 7, 8, 9, 11, 12, 13, 14};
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

// `derived` are states whose entry is present but computed rather than copied.
void expect_table(const char* name, const std::optional<double> StateValues::*value,
                  const std::set<int>& defined, const std::set<int>& absent,
                  const StateTable& table, const DiagramInput& input, const std::string& plant,
                  const std::set<int>& derived = {}) {
  for (int state = 1; state <= 25; ++state) {
    const std::optional<double>& entry = input.state[state].*value;
    if (derived.contains(state) && !absent.contains(state)) {
      EXPECT_TRUE(entry.has_value()) << plant << ": " << name << " " << state;
    } else if (defined.contains(state) && !absent.contains(state)) {
      ASSERT_TRUE(entry.has_value()) << plant << ": " << name << " " << state;
      EXPECT_EQ(*entry, static_cast<double>(table[state])) << plant << ": " << name << " " << state;
    } else {
      EXPECT_FALSE(entry.has_value()) << plant << ": " << name << " " << state;
    }
  }
}

void expect_input_of(const PlantFields& fields, const std::string& name) {
  const PlantModel plant = calculated_plant(fields);
  const DiagramInput input = diagram_input_from(document::document_from_fits(plant), name);
  const std::set<int> absent = states_of_absent_heaters(plant);
  expect_table("pressure", &StateValues::pressure, PRESSURE_STATES, absent, plant.state_pressure,
               input, name);
  expect_table("temperature", &StateValues::temperature, TEMPERATURE_STATES, absent,
               plant.state_temperature, input, name, DRAIN_STATES);
  expect_table("enthalpy", &StateValues::enthalpy, ENTHALPY_STATES, absent, plant.state_enthalpy,
               input, name);
  expect_table("flow", &StateValues::flow, FLOW_STATES, absent, plant.state_flow, input, name,
               DERIVED_FLOW_STATES);
  // Quality only where the expansion ends wet or saturated: the model caps it at 1 above.
  for (int state = 21; state <= 25; ++state) {
    const bool shown = !absent.contains(state) && plant.state_quality[state] < 1;
    ASSERT_EQ(input.state[state].quality.has_value(), shown) << name << ": quality " << state;
    if (shown) {
      EXPECT_EQ(*input.state[state].quality, plant.state_quality[state]);
    }
  }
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
  EXPECT_EQ(input.property_model, "fits");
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

// An IF97 document's diagram keeps its doubles as they are (none rounded to float), names its
// model and shows 15 digits; state 16 has its enthalpy only where the boiler has a drum, and a
// closed heater's terminal difference takes IF97's saturation temperature.
TEST(DiagramInputFrom, AnIf97DocumentKeepsItsDoublesAndItsBlowdownOnlyWithADrum) {
  struct Case {
    const char* name;
    PlantFields fields;
    bool drum;
  };
  const Case cases[] = {
      {"the sample", sample_fields(), true},
      {"above the critical pressure", sample_with({{1, 1050}, {2, 3600}, {4, 0}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const If97Balance plant = run_heat_balance_if97(c.fields);
    const DiagramInput input = diagram_input_from(document::document_from_if97(plant), "hb.scr");
    EXPECT_EQ(input.property_model, "IAPWS-IF97");
    EXPECT_EQ(input.significant_digits, 15);
    EXPECT_EQ(input.state[16].enthalpy.has_value(), c.drum);
    for (const int state : PRESSURE_STATES) {
      if (input.state[state].pressure) {
        EXPECT_EQ(*input.state[state].pressure, plant.state_pressure[state]) << state;
      }
    }
    for (const int state : ENTHALPY_STATES) {
      if (state != 16 && input.state[state].enthalpy) {
        EXPECT_EQ(*input.state[state].enthalpy, plant.state_enthalpy[state]) << state;
      }
    }
    EXPECT_EQ(input.gross_heat_rate, plant.gross_heat_rate);
    ASSERT_TRUE(input.heater_present[1]);
    EXPECT_EQ(
        *input.heater[1].terminal_difference,
        if97::us::saturation_temperature(plant.state_pressure[1]) - plant.state_temperature[15]);
  }
}

// Every flow the drawing shows is accounted for: at the condenser, the condensate is the
// exhaust, the drain of heater 4 (or the blowdown liquid without it) and the make-up the model
// adds, which is the leak-off of absent heaters that left the cycle; at the open heater's place the
// feedwater gains the drains of heaters 1 and 2; the cold reheat carries what the first line did
// not extract.
TEST(DiagramInputFrom, EveryFlowIsAccountedFor) {
  for (unsigned heaters = 0; heaters < 16; ++heaters) {
    for (const bool absent_leakoff : {false, true}) {
      PlantFields fields = heater_combination(heaters, (heaters & 0b0010) != 0);
      if (absent_leakoff) {
        for (int k = 1; k <= 4; ++k) fields[10 + 2 * k] = 0.001f * static_cast<float>(k);
      }
      const PlantModel plant = calculated_plant(fields);
      const DiagramInput input = diagram_input_from(document::document_from_fits(plant), "plant");
      const std::string name = "heaters " + std::to_string(heaters) +
                               (absent_leakoff ? " with leak-off of every heater" : "");
      const double tolerance = 1e-5 * plant.state_flow[17];
      const auto flow = [&](int state) { return *input.state[state].flow; };
      const double into_condenser =
          flow(5) + (input.heater_present[4] ? flow(8) : *input.blowdown_liquid_flow);
      EXPECT_NEAR(flow(11), into_condenser + input.condensate_makeup.value_or(0), tolerance)
          << name;
      EXPECT_NEAR(input.condensate_makeup.value_or(0), input.leakoff_leaving_cycle.value_or(0),
                  tolerance)
          << name;
      EXPECT_EQ(flow(12), flow(11)) << name;
      EXPECT_DOUBLE_EQ(flow(13), plant.state_flow[15]) << name;
      if (!input.heater_present[3]) {
        const double drains = input.state[9].flow.value_or(input.state[6].flow.value_or(0));
        EXPECT_NEAR(flow(12) + drains, flow(13), tolerance) << name;
      }
      if (input.state[7].flow) {
        EXPECT_NEAR(flow(7),
                    input.state[6].flow.value_or(0) + plant.state_flow[2] + plant.leakoff_flow[2],
                    tolerance)
            << name;
      }
      EXPECT_NEAR(*input.second_line_flow,
                  plant.state_flow[20] - plant.state_flow[1] - plant.state_flow[2], tolerance)
          << name;
      // The leak-off leaves the main steam as state 18 and goes to the heaters or out.
      double taken = input.leakoff_leaving_cycle.value_or(0);
      for (int k = 1; k <= 4; ++k) taken += input.leakoff_flow[k].value_or(0);
      if (input.state[18].flow) {
        EXPECT_NEAR(taken, flow(18), tolerance) << name;
      }
    }
  }
}

TEST(DiagramInputFrom, LeakoffOfAbsentHeatersLeavesTheCycle) {
  // The sample without heaters 1 and 4: 1920 lb/h leave the main steam, heaters 2 and 3 take
  // 720 and 480, and the 720 of the absent heaters leave the cycle.
  const DiagramInput input = diagram_input_from(
      document::document_from_fits(calculated_plant(sample_with({{11, 0}, {17, 0}}))), "hb.scr");
  EXPECT_NEAR(*input.state[18].flow, 1920, 1e-3);
  EXPECT_NEAR(*input.leakoff_flow[2], 720, 1e-3);
  EXPECT_NEAR(*input.leakoff_flow[3], 480, 1e-3);
  ASSERT_TRUE(input.leakoff_leaving_cycle.has_value());
  EXPECT_NEAR(*input.leakoff_leaving_cycle, 720, 1e-3);
  // With every heater present nothing leaves.
  EXPECT_FALSE(
      diagram_input_from(document::document_from_fits(calculated_plant(sample_fields())), "hb.scr")
          .leakoff_leaving_cycle);
}

TEST(DiagramInputFrom, ClosedHeatersShowTheirTerminalDifferenceAndDrainApproach) {
  // The model's closed heaters deliver feedwater 10 F below saturation and drain 10 F above
  // the feedwater entering; the open heater has neither.
  const PlantModel plant = calculated_plant(sample_fields());
  const DiagramInput input = diagram_input_from(document::document_from_fits(plant), "hb.scr");
  for (const int k : {1, 2, 4}) {
    ASSERT_TRUE(input.heater[k].terminal_difference) << k;
    ASSERT_TRUE(input.heater[k].drain_approach) << k;
    EXPECT_NEAR(*input.heater[k].terminal_difference, 10, 1e-3) << k;
    EXPECT_DOUBLE_EQ(*input.heater[k].drain_approach, 10) << k;
  }
  EXPECT_FALSE(input.heater[3].terminal_difference);
  EXPECT_FALSE(input.heater[3].drain_approach);
  EXPECT_DOUBLE_EQ(*input.state[6].temperature, plant.state_temperature[14] + 10.0);
  EXPECT_DOUBLE_EQ(*input.state[8].temperature, plant.state_temperature[11] + 10.0);
  // An absent heater has neither.
  const DiagramInput without_1 = diagram_input_from(
      document::document_from_fits(calculated_plant(sample_with({{11, 0}}))), "hb.scr");
  EXPECT_FALSE(without_1.heater[1].terminal_difference);
  EXPECT_FALSE(without_1.heater[1].drain_approach);
}

TEST(DiagramInputFrom, AHeaterWithoutLeakoffHasNone) {
  const DiagramInput input = diagram_input_from(
      document::document_from_fits(calculated_plant(sample_with({{14, 0}}))), "hb.scr");
  EXPECT_FALSE(input.leakoff_flow[2].has_value());
  EXPECT_TRUE(input.leakoff_flow[1].has_value());
  EXPECT_EQ(input.property_model, "fits");
}

}  // namespace
}  // namespace heatbal::diagram
