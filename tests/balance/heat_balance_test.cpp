/*
 * Calculates a sample plant with varied inputs and checks the results against balances worked out
 * again from the plant's own tables. Two helpers rebuild the condensate flow and the heat streams
 * of the four heaters in long double, so that the check adds little rounding of its own. The
 * parameterized tests apply mass, energy and power balances to plants with every heater present.
 * Further tests cover reheat, absent heaters and a repeated run, and the last group expects a
 * run-time error from inputs that cannot be calculated.
 */
#include "heatbal/heat_balance.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "balance/sample_plant.hpp"
#include "heatbal/run_time_error.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {
namespace {

using sample::FieldValues;
using X = long double;

// Condensate flow pumped from the condenser through heater 4, as the heater-3 side sees it.
X condensate_flow(const PlantModel& p) {
  const auto& m = p.state_flow;
  const auto& l = p.leakoff_flow;
  // Heater 3 is open, so whatever condenses in heaters 1 to 3, and the flashed blowdown, joins the
  // feedwater there and is taken off the feed flow. With a feed of 100, extractions of 5, 6 and 4,
  // leak-offs of 1 each and a quarter of a blowdown of 4 flashed, the condensate is 100 - 15 - 3 -
  // 1 = 81.
  return X(m[15]) - m[1] - m[2] - m[3] - l[1] - l[2] - l[3] - X(p.flash_fraction) * m[16];
}

// Enthalpy flows into and out of one heater [Btu/h].
struct HeaterStreams {
  // Both sums include the water being heated, so they are equal for a heater in balance.
  X in;
  X out;
};

// The four heaters, each as the streams that enter and leave it.
std::array<HeaterStreams, 4> heater_streams(const PlantModel& p) {
  const auto& h = p.state_enthalpy;
  const auto& m = p.state_flow;
  const auto& l = p.leakoff_flow;
  const X feed = m[15];
  // The drains cascade: heater 1 drains into heater 2, and their joint drain goes on into heater
  // 3. Each drain is therefore an outgoing stream of one heater and an incoming stream of the
  // next.
  const X drain_1 = X(m[1]) + l[1];
  const X drains_1_2 = drain_1 + m[2] + l[2];
  const X flash = X(p.flash_fraction) * m[16];
  // The blowdown is split without loss: the flashed part enters heater 3 as vapor and the rest
  // enters heater 4 as liquid. A fraction of 0.25 of a blowdown of 4 sends 1 to heater 3 and 3 to
  // heater 4.
  const X blowdown_liquid = (1 - X(p.flash_fraction)) * m[16];
  const X drain_4 = X(m[4]) + l[4] + blowdown_liquid;
  const X condensate = condensate_flow(p);
  // A pressure of 0 marks an absent heater, for which there is no saturation state to look up.
  const X flash_vapor = p.state_pressure[3] != 0 ? sat_vapor_enthalpy(p.state_pressure[3]) : 0;
  // Index 0 is heater 1. Heater 3 has a single outgoing stream because everything mixes into the
  // feedwater there; the other three keep their drain apart from the water they heat.
  return {{
      {feed * h[14] + X(m[1]) * h[1] + X(l[1]) * h[19], feed * h[15] + drain_1 * h[6]},
      {feed * h[13] + X(m[2]) * h[2] + X(l[2]) * h[19] + drain_1 * h[6],
       feed * h[14] + drains_1_2 * h[7]},
      {condensate * h[12] + drains_1_2 * h[9] + X(l[3]) * h[19] + flash * flash_vapor +
           X(m[3]) * h[3],
       feed * h[13]},
      {condensate * h[11] + X(m[4]) * h[4] + X(l[4]) * h[19] +
           blowdown_liquid * p.blowdown_return_enthalpy,
       condensate * h[12] + drain_4 * h[8]},
  }};
}

void expect_heaters_balance(const PlantModel& plant, const std::string& name) {
  const auto streams = heater_streams(plant);
  for (int k = 0; k < 4; ++k) {
    // The streams count from 0 and the pressures from 1. An absent heater is skipped, as it has no
    // balance to close.
    if (plant.state_pressure[k + 1] == 0) continue;
    // The tolerance is relative to the heat entering the heater: one part in a million.
    EXPECT_NEAR(double(streams[k].in), double(streams[k].out), 1e-6 * double(streams[k].in))
        << name << ": heater " << k + 1;
  }
}

struct PlantCase {
  const char* name;
  FieldValues fields;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would show the bytes of the struct.
void PrintTo(const PlantCase& plant_case, std::ostream* os) {
  *os << plant_case.name;
}

class HeatBalanceWithEveryHeater : public ::testing::TestWithParam<PlantCase> {};

// All four plants keep every heater, which the balances of this suite rely on. The case names
// become parts of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    HeatBalance, HeatBalanceWithEveryHeater,
    ::testing::Values(PlantCase{"reheat", sample::fields()},
                      PlantCase{"no_reheat", sample::with({{sample::REHEAT, 0}})},
                      PlantCase{
                          "wet_extraction_at_heater_3",
                          sample::with({{sample::REHEAT, 0}, {sample::HEATER_3_PRESSURE, 30}})},
                      PlantCase{"low_efficiencies", sample::with({{sample::TURBINE_EFFICIENCY, .7f},
                                                                  {sample::BOILER_EFFICIENCY, .8f},
                                                                  {sample::BLOWDOWN, .05f}})}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST_P(HeatBalanceWithEveryHeater, CondensateFlowClosesTheMassBalance) {
  const PlantModel plant = sample::calculated(GetParam().fields);
  const auto& m = plant.state_flow;
  // The same flow counted from the condenser side: the turbine exhaust plus the drain of heater 4,
  // which is its extraction, its leak-off and the unflashed blowdown. It must match the flow
  // derived from the feedwater side.
  const X returned = X(m[5]) + m[4] + plant.leakoff_flow[4] + (1 - X(plant.flash_fraction)) * m[16];
  EXPECT_NEAR(double(condensate_flow(plant)), double(returned), 1e-6 * double(m[15]));
}

TEST_P(HeatBalanceWithEveryHeater, EveryHeaterBalances) {
  expect_heaters_balance(sample::calculated(GetParam().fields), GetParam().name);
}

// The whole plant as one control volume, from quantities the calculation reports: the heat
// absorbed in boiler and reheater goes out as turbine work and as heat rejected in the
// condenser. The condenser takes the exhaust at h(25) and the drain of heater 4 (extraction
// steam, leak-off and the blowdown liquid) at h(8), and returns all of it as condensate at
// h(11). Two small terms come from the model itself: the blowdown is counted in the boiler at
// h(16) but flashes from saturated liquid at 1.07 times the boiler pressure, and the pressure
// drop to the turbine keeps the temperature, not the enthalpy, of the steam.
TEST_P(HeatBalanceWithEveryHeater, PlantEnergyBalanceCloses) {
  const PlantModel plant = sample::calculated(GetParam().fields);
  const auto& h = plant.state_enthalpy;
  const auto& m = plant.state_flow;
  // The reported heat inputs are those supplied to the boiler; multiplying by its efficiency
  // leaves what the water and steam take up.
  const X absorbed =
      (X(plant.boiler_heat_input) + plant.reheat_heat_input) * plant.boiler_efficiency;
  const X blowdown_gain =
      X(m[16]) * (X(sat_liquid_enthalpy(1.07f * plant.state_pressure[17])) - h[16]);
  const X throttle_gain = X(m[20]) * (X(h[20]) - h[17]);
  // Runs the output formula backwards. A section's power is flow times enthalpy drop times
  // generator efficiency over 3413, so this recovers the enthalpy flow the steam gave up.
  const X turbine_work = X(plant.generator_output) / plant.generator_efficiency * 3413;
  const X heater_4_drain = X(m[4]) + plant.leakoff_flow[4] + (1 - X(plant.flash_fraction)) * m[16];
  // What enters the condenser less what leaves it: exhaust at h(25) and drain at h(8) come in, and
  // their sum goes out at h(11).
  const X rejected = X(m[5]) * h[25] + heater_4_drain * h[8] - (X(m[5]) + heater_4_drain) * h[11];
  // Rules out a trivial pass, since a plant with all flows at zero would satisfy the balance
  // below.
  EXPECT_GT(turbine_work, 0.2 * absorbed);
  EXPECT_NEAR(double(absorbed + blowdown_gain + throttle_gain), double(turbine_work + rejected),
              2e-6 * double(absorbed));
}

TEST_P(HeatBalanceWithEveryHeater, SectionPowersAddUpToTheGeneratorOutput) {
  const PlantModel plant = sample::calculated(GetParam().fields);
  X total = 0;
  X flow = plant.state_flow[20];
  for (int i = 21; i <= 25; ++i) {
    // Uses the flow before this section's extraction is taken off, because that steam leaves at
    // the end of the section. Section 23, for example, carries the inlet flow less extractions 1
    // and 2.
    EXPECT_NEAR(plant.section_power[i],
                double(flow * plant.section_enthalpy_drop[i] * plant.generator_efficiency / 3413),
                1e-6 * plant.generator_output)
        << i;
    // Section 25 is left out because index 5 holds the exhaust itself; subtracting it would spoil
    // the comparison after the loop.
    if (i < 25) flow -= plant.state_flow[i - 20];
    total += plant.section_power[i];
  }
  EXPECT_NEAR(double(flow), plant.state_flow[5], 0.1);  // a few units in the last place
  EXPECT_NEAR(double(total), plant.generator_output, 1e-6 * plant.generator_output);
}

TEST(HeatBalance, SamplePlantGivesARealisticUnit) {
  const PlantModel plant = sample::calculated(sample::fields());
  // Wide bands that check the magnitude, not exact results: 70000 to 80000 here and 9000 to 9700
  // for the heat rate.
  EXPECT_NEAR(plant.generator_output, 75000, 5000);
  EXPECT_NEAR(plant.gross_heat_rate, 9350, 350);
  for (int k = 1; k <= 4; ++k) EXPECT_GT(plant.state_flow[k], 0) << k;
  // The feedwater rises through the heaters, and the steam expands all the way down.
  for (int k = 11; k < 15; ++k)
    EXPECT_LT(plant.state_temperature[k], plant.state_temperature[k + 1]);
  for (int i = 21; i < 25; ++i) EXPECT_GT(plant.state_pressure[i], plant.state_pressure[i + 1]);
  EXPECT_GT(plant.state_quality[25], 0.85f);
  EXPECT_LT(plant.state_quality[25], 1.0f);
  // Wet exhaust lies at the saturation temperature of the condenser pressure, so exact equality is
  // expected once the quality is below 1.
  EXPECT_EQ(plant.state_temperature[25], sat_temp(plant.state_pressure[5]));
}

TEST(HeatBalance, FeedwaterLeavesEachHeaterAtItsDesignTemperature) {
  const PlantModel plant = sample::calculated(sample::fields());
  const auto& p = plant.state_pressure;
  const auto& t = plant.state_temperature;
  // Heaters 1, 2 and 4 heat the water to 10 degrees below the saturation temperature of their
  // steam. The subtraction may round differently here, hence the comparison within a few units in
  // the last place.
  EXPECT_FLOAT_EQ(t[12], sat_temp(p[4]) - 10);
  EXPECT_EQ(t[13], sat_temp(p[3]));  // the open heater delivers saturated water
  EXPECT_FLOAT_EQ(t[14], sat_temp(p[2]) - 10);
  EXPECT_FLOAT_EQ(t[15], sat_temp(p[1]) - 10);
  // The drain leaves 10 degrees above the water entering the heater, which is state 14 for heater
  // 1 and state 11 for heater 4.
  EXPECT_EQ(plant.state_enthalpy[6], liquid_enthalpy(t[14] + 10));
  EXPECT_EQ(plant.state_enthalpy[8], liquid_enthalpy(t[11] + 10));
  // The drain of heater 2 reaches heater 3 with its enthalpy unchanged.
  EXPECT_EQ(plant.state_enthalpy[9], plant.state_enthalpy[7]);
}

TEST(HeatBalance, WithoutReheatTheSectionDropsAddUpToTheWholeExpansion) {
  const PlantModel plant = sample::calculated(sample::with({{sample::REHEAT, 0}}));
  // Without reheat the hot reheat state is simply the turbine inlet state, so all five sections
  // lie on one expansion line and their drops add up to h(20) - h(25).
  EXPECT_EQ(plant.hot_reheat_pressure, plant.state_pressure[20]);
  EXPECT_EQ(plant.hot_reheat_enthalpy, plant.state_enthalpy[20]);
  EXPECT_EQ(plant.reheat_heat_input, 0);
  float sum = 0;
  for (int i = 21; i <= 25; ++i) sum += plant.section_enthalpy_drop[i];
  EXPECT_NEAR(sum, plant.state_enthalpy[20] - plant.state_enthalpy[25], 1e-3);
}

TEST(HeatBalance, ReheatStartsASecondExpansionLine) {
  const PlantModel plant = sample::calculated(sample::fields());
  const auto& h = plant.state_enthalpy;
  const auto& dh = plant.section_enthalpy_drop;
  // Two single products: the extraction pressure, then the reheater outlet pressure.
  const float extraction_2 = static_cast<float>(double(1.075f) * 170);
  // The section exit lies at 1.075 times the heater 2 pressure, about 182.75 for 170, and the
  // reheater outlet at 0.9 of that, about 164.5. Exact equality holds because the test rounds each
  // product to float at the same point as the calculation.
  EXPECT_EQ(plant.state_pressure[22], extraction_2);
  EXPECT_EQ(plant.hot_reheat_pressure, static_cast<float>(double(0.9f) * extraction_2));
  EXPECT_EQ(plant.hot_reheat_temperature, plant.state_temperature[17]);
  EXPECT_EQ(plant.hot_reheat_enthalpy, steam_enthalpy(plant.hot_reheat_pressure, 1000));
  EXPECT_NEAR(dh[21] + dh[22], h[20] - h[22], 1e-3);
  // Section 23 starts from the reheated steam, not from h(22), so the drops have to be summed
  // separately before and after the reheater.
  EXPECT_FLOAT_EQ(dh[23], plant.hot_reheat_enthalpy - h[23]);
  EXPECT_NEAR(dh[23] + dh[24] + dh[25], plant.hot_reheat_enthalpy - h[25], 1e-3);
  // Extractions 1 and 2 leave the turbine ahead of the reheater, so their steam is not reheated.
  const double reheated_flow =
      double(plant.state_flow[20]) - plant.state_flow[1] - plant.state_flow[2];
  EXPECT_NEAR(plant.reheat_heat_input,
              reheated_flow * (plant.hot_reheat_enthalpy - h[22]) / plant.boiler_efficiency,
              1e-6 * plant.reheat_heat_input);
  EXPECT_GT(plant.reheat_heat_input, 0);
  EXPECT_FLOAT_EQ(plant.gross_heat_rate,
                  (plant.boiler_heat_input + plant.reheat_heat_input) / plant.generator_output);
}

// Reheat is switched off as well, because reheat without heater 2 ends in a run-time error.
TEST(HeatBalance, AllHeatersAbsentLeavesOneSectionToTheCondenser) {
  const PlantModel plant = sample::calculated(sample::with({{sample::HEATER_1_PRESSURE, 0},
                                                            {sample::HEATER_2_PRESSURE, 0},
                                                            {sample::HEATER_3_PRESSURE, 0},
                                                            {sample::HEATER_4_PRESSURE, 0},
                                                            {sample::REHEAT, 0}}));
  const auto& t = plant.state_temperature;
  // An absent heater passes the water on at the temperature it came in with.
  for (int k = 12; k <= 15; ++k) EXPECT_EQ(t[k], t[11]) << k;
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(plant.state_flow[k], 0) << k;
    EXPECT_EQ(plant.leakoff_flow[k], 0) << k;
  }
  for (int i = 21; i <= 24; ++i) {
    EXPECT_EQ(t[i], 0) << i;
    EXPECT_EQ(plant.state_enthalpy[i], 0) << i;
    EXPECT_EQ(plant.state_quality[i], 0) << i;
    EXPECT_EQ(plant.section_enthalpy_drop[i], 0) << i;
    EXPECT_EQ(plant.section_power[i], 0) << i;
  }
  // The leak-off is still taken from the main steam ahead of the turbine.
  EXPECT_EQ(plant.state_flow[20], plant.state_flow[17] - plant.state_flow[18]);
  EXPECT_EQ(plant.state_flow[5], plant.state_flow[20]);
  const float whole_drop = plant.state_enthalpy[20] - plant.state_enthalpy[25];
  EXPECT_FLOAT_EQ(plant.section_enthalpy_drop[25], whole_drop);
  EXPECT_FLOAT_EQ(plant.generator_output,
                  plant.state_flow[20] * whole_drop * plant.generator_efficiency / 3413);
  // Exact, because section 25 is the only one that contributes power.
  EXPECT_EQ(plant.generator_output, plant.section_power[25]);
}

TEST(HeatBalance, AbsentHeater1LetsSection22SpanFromTheTurbineInlet) {
  const PlantModel plant = sample::calculated(sample::with({{sample::HEATER_1_PRESSURE, 0}}));
  const auto& h = plant.state_enthalpy;
  EXPECT_EQ(plant.state_flow[1], 0);
  EXPECT_EQ(plant.leakoff_flow[1], 0);
  EXPECT_EQ(plant.state_temperature[15], plant.state_temperature[14]);
  EXPECT_EQ(plant.state_quality[21], 0);
  // With no exit at section 21, the drop is measured from the turbine inlet, and the flow is still
  // the full inlet flow since nothing has been extracted.
  EXPECT_FLOAT_EQ(plant.section_enthalpy_drop[22], h[20] - h[22]);
  EXPECT_FLOAT_EQ(plant.section_power[22], plant.state_flow[20] * plant.section_enthalpy_drop[22] *
                                               plant.generator_efficiency / 3413);
  expect_heaters_balance(plant, "heater 1 absent");
}

TEST(HeatBalance, AbsentHeater3SendsTheWholeBlowdownToHeater4) {
  const PlantModel plant = sample::calculated(sample::with({{sample::HEATER_3_PRESSURE, 0}}));
  EXPECT_EQ(plant.state_temperature[13], plant.state_temperature[12]);
  EXPECT_EQ(plant.flash_fraction, 0);
  EXPECT_EQ(plant.state_flow[3], 0);
  EXPECT_EQ(plant.leakoff_flow[3], 0);
  // Nothing flashes without heater 3, so the blowdown arrives as saturated liquid at 1.07 times
  // the boiler pressure, about 1551.5 for 1450.
  EXPECT_EQ(plant.blowdown_return_enthalpy, sat_liquid_enthalpy(1.07f * 1450));
  expect_heaters_balance(plant, "heater 3 absent");
}

TEST(HeatBalance, AbsentHeatersLeakoffIsDeductedButEntersNoHeater) {
  const PlantModel plant =
      sample::calculated(sample::with({{sample::HEATER_2_PRESSURE, 0}, {sample::REHEAT, 0}}));
  // Only loaded, not calculated, to have the total leak-off as it stands before the balance runs.
  const PlantModel loaded = sample::loaded(sample::with({{sample::HEATER_2_PRESSURE, 0}}));
  EXPECT_EQ(plant.leakoff_flow[2], 0);
  EXPECT_EQ(plant.state_flow[18], loaded.state_flow[18]);
  // The total is taken from the main steam in full, although the share of heater 2 is set to 0 and
  // reaches no heater.
  EXPECT_EQ(plant.state_flow[20], plant.state_flow[17] - loaded.state_flow[18]);
  expect_heaters_balance(plant, "heater 2 absent");
}

TEST(HeatBalance, TheHotReheatStartValueDoesNotChangeTheResult) {
  // A second run starts superheated exits below the crossing pressure from the last result.
  PlantModel plant = sample::calculated(sample::fields());
  // Copied before the second run, which works on the same plant and overwrites its tables.
  const PlantModel first = plant;
  // A new context holds no results of the first run, so the plant's own tables are all that
  // carries over.
  CalculationContext context;
  run_heat_balance(plant, context);
  EXPECT_NEAR(plant.gross_heat_rate, first.gross_heat_rate, 1e-3 * first.gross_heat_rate);
  for (int i = 21; i <= 25; ++i) {
    EXPECT_NEAR(plant.state_temperature[i], first.state_temperature[i],
                2e-3 * std::fabs(first.state_temperature[i]))
        << i;
  }
}

// Inputs that must end the run, with the expected message and the module in which the error is
// raised.
struct ErrorCase {
  const char* name;
  FieldValues fields;
  const char* message;
  Module module;
};

void PrintTo(const ErrorCase& error_case, std::ostream* os) {
  *os << error_case.name;
}

class HeatBalanceErrors : public ::testing::TestWithParam<ErrorCase> {};

INSTANTIATE_TEST_SUITE_P(
    HeatBalance, HeatBalanceErrors,
    ::testing::Values(
        ErrorCase{"reheat_without_heater_2", sample::with({{sample::HEATER_2_PRESSURE, 0}}),
                  MSG_ILLEGAL_FUNCTION_CALL, Module::steam},
        ErrorCase{"condenser_pressure_0", sample::with({{sample::CONDENSER_PRESSURE, 0}}),
                  MSG_ILLEGAL_FUNCTION_CALL, Module::steam},
        ErrorCase{"generator_efficiency_0", sample::with({{sample::GENERATOR_EFFICIENCY, 0}}),
                  MSG_DIVISION_BY_ZERO, Module::balance},
        ErrorCase{"boiler_efficiency_0", sample::with({{sample::BOILER_EFFICIENCY, 0}}),
                  MSG_DIVISION_BY_ZERO, Module::balance},
        // No steam at all: no heat and no output, a zero over a zero.
        ErrorCase{"no_main_steam", sample::with({{sample::MAIN_STEAM_FLOW, 0}}), MSG_OVERFLOW,
                  Module::balance}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST_P(HeatBalanceErrors, EndsTheRunWithTheReport) {
  PlantModel plant;
  // Loading is inside the block too, so a run-time error raised there is checked in the same way.
  // Another type of exception is not caught here and fails the test through GoogleTest.
  try {
    CalculationContext context;
    load_plant_inputs(GetParam().fields, plant);
    run_heat_balance(plant, context);
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    // Compares the characters, not the pointers.
    EXPECT_STREQ(error.what(), GetParam().message);
    EXPECT_EQ(error.site().module, GetParam().module);
  }
}

}  // namespace
}  // namespace heatbal
