/*
 * Checks how the plant's numbered input fields become the starting state of a PlantModel. The
 * tests take the sample plant, change a few fields through sample::with, and either only load the
 * result or also run the heat balance on it. Those that only load look at unit conversion,
 * rounding and heaters switched off; those that calculate look at which fields influence the
 * outcome and whether a second load into a used model sets the inputs afresh. Apart from one check
 * against a physical boiling point, numbers are compared exactly, so a change in the order or
 * precision of the arithmetic can fail a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "balance/sample_plant.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/run_time_error.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {
namespace {

using sample::FieldValues;

// A product of two single values, rounded once: exact in double, then correctly rounded.
float rounded_product(float a, float b) {
  // Two 24-bit significands multiply to at most 48 bits, which fit the 53 of a double, so the
  // outer cast is the only step that rounds.
  return static_cast<float>(static_cast<double>(a) * static_cast<double>(b));
}

TEST(PlantInputs, LoadsEveryInputFromItsField) {
  const FieldValues f = sample::fields();
  const PlantModel plant = sample::loaded(f);
  struct Case {
    const char* name;
    float loaded;
    float expected;
  };
  // Expected values come from the fields, not from the model, except where one loaded value
  // derives from others. Turbine inlet pressure is 1450 less the drop of 60, so 1390. Flows given
  // as fractions are taken of the main steam flow: blowdown is 0.01 of 480000, or 4800, and the
  // leak-offs are 480, 720, 480 and 240, 1920 in total.
  const Case cases[] = {
      {"boiler outlet temperature", plant.state_temperature[17], f[1]},
      {"boiler outlet pressure", plant.state_pressure[17], f[2]},
      {"main steam flow", plant.state_flow[17], f[3]},
      {"blowdown flow", plant.state_flow[16], rounded_product(f[4], f[3])},
      {"turbine inlet pressure", plant.state_pressure[20], 1390},
      {"boiler efficiency", plant.boiler_efficiency, f[6]},
      {"turbine efficiency", plant.turbine_efficiency, f[7]},
      {"generator efficiency", plant.generator_efficiency, f[8]},
      {"condenser pressure", plant.state_pressure[5], rounded_product(f[9], 0.49115f)},
      {"heater 1 pressure", plant.state_pressure[1], f[11]},
      {"heater 1 leak-off", plant.leakoff_flow[1], rounded_product(f[12], f[3])},
      {"heater 2 pressure", plant.state_pressure[2], f[13]},
      {"heater 2 leak-off", plant.leakoff_flow[2], rounded_product(f[14], f[3])},
      {"heater 3 pressure", plant.state_pressure[3], f[15]},
      {"heater 3 leak-off", plant.leakoff_flow[3], rounded_product(f[16], f[3])},
      {"heater 4 pressure", plant.state_pressure[4], f[17]},
      {"heater 4 leak-off", plant.leakoff_flow[4], rounded_product(f[18], f[3])},
      {"leak-off total", plant.state_flow[18],
       static_cast<float>(double(plant.leakoff_flow[1]) + plant.leakoff_flow[2] +
                          plant.leakoff_flow[3] + plant.leakoff_flow[4])},
      {"reheat flag", plant.reheat_flag, 1},
      {"heater temperature limit", plant.heater_temp_limit, 0},
      {"condensate temperature", plant.state_temperature[11], sat_temp(plant.state_pressure[5])},
  };
  for (const Case& c : cases) EXPECT_EQ(c.loaded, c.expected) << c.name;
  // 1.5 inHg is about 0.737 psia, where water boils at about 91.7 F.
  EXPECT_NEAR(plant.state_temperature[11], 91.7f, 1.0f);
}

TEST(PlantInputs, ConvertsCondenserPressureFromInchesOfMercury) {
  const PlantModel plant = sample::loaded(sample::with({{sample::CONDENSER_PRESSURE, 2}}));
  // Doubling a float is exact, so this needs no rounded_product.
  EXPECT_EQ(plant.state_pressure[5], 2 * 0.49115f);
}

TEST(PlantInputs, NoPressureDropLeavesTurbineInletAtBoilerPressure) {
  const PlantModel plant = sample::loaded(sample::with({{sample::PRESSURE_DROP, 0}}));
  EXPECT_EQ(plant.state_pressure[20], plant.state_pressure[17]);
}

TEST(PlantInputs, AbsentHeaterStillLoadsItsLeakoff) {
  const PlantModel plant = sample::loaded(sample::with({{sample::HEATER_2_PRESSURE, 0}}));
  const PlantModel with_heater_2 = sample::loaded(sample::fields());
  EXPECT_EQ(plant.state_pressure[2], 0);
  // A pressure of 0 marks heater 2 as absent, yet loading still gives it 0.0015 of 480000, or 720.
  // It is the calculation that clears the flow, as the reload test below relies on.
  EXPECT_EQ(plant.leakoff_flow[2], with_heater_2.leakoff_flow[2]);
  EXPECT_EQ(plant.state_flow[18], with_heater_2.state_flow[18]);
}

TEST(PlantInputs, LeakoffTotalIsRoundedOnce) {
  // Adding 3 to 1e8 three times in single precision gives 1e8 each time; the sum taken
  // whole, 1e8 + 9, rounds to 1e8 + 8.
  const PlantModel plant = sample::loaded(sample::with({{sample::MAIN_STEAM_FLOW, 1},
                                                        {sample::HEATER_1_LEAKOFF, 1e8f},
                                                        {sample::HEATER_2_LEAKOFF, 3},
                                                        {sample::HEATER_3_LEAKOFF, 3},
                                                        {sample::HEATER_4_LEAKOFF, 3}}));
  // The main steam flow of 1 makes each leak-off flow equal its field. Floats near 1e8 lie 8
  // apart, so adding 3 alone falls short of the halfway point 4 and is lost.
  EXPECT_EQ(plant.state_flow[18], 1e8f + 8);
}

TEST(PlantInputs, ReheatOnlyWhenFieldIsExactlyOne) {
  struct Case {
    float flag;
    bool reheat;
  };
  // The value just under 1 would pass a comparison with a tolerance, and 2 would pass a test for
  // nonzero; neither may switch reheat on.
  for (const Case c : {Case{1, true}, Case{0.9999999f, false}, Case{2, false}, Case{0, false}}) {
    const PlantModel plant = sample::calculated(sample::with({{sample::REHEAT, c.flag}}));
    // Without reheat the hot reheat pressure must equal the turbine inlet pressure exactly.
    EXPECT_EQ(plant.hot_reheat_pressure != plant.state_pressure[20], c.reheat) << c.flag;
    EXPECT_EQ(plant.reheat_heat_input > 0, c.reheat) << c.flag;
  }
}

// EXPECT rather than ASSERT lets one run report every member that differs. A result added to
// PlantModel is not compared until it gets a line here.
void expect_same_plant(const PlantModel& a, const PlantModel& b) {
  EXPECT_EQ(a.state_pressure, b.state_pressure);
  EXPECT_EQ(a.state_temperature, b.state_temperature);
  EXPECT_EQ(a.state_enthalpy, b.state_enthalpy);
  EXPECT_EQ(a.state_flow, b.state_flow);
  EXPECT_EQ(a.state_quality, b.state_quality);
  EXPECT_EQ(a.section_enthalpy_drop, b.section_enthalpy_drop);
  EXPECT_EQ(a.section_power, b.section_power);
  EXPECT_EQ(a.leakoff_flow, b.leakoff_flow);
  EXPECT_EQ(a.hot_reheat_enthalpy, b.hot_reheat_enthalpy);
  EXPECT_EQ(a.flash_fraction, b.flash_fraction);
  EXPECT_EQ(a.blowdown_return_enthalpy, b.blowdown_return_enthalpy);
  EXPECT_EQ(a.generator_output, b.generator_output);
  EXPECT_EQ(a.boiler_heat_input, b.boiler_heat_input);
  EXPECT_EQ(a.reheat_heat_input, b.reheat_heat_input);
  EXPECT_EQ(a.gross_heat_rate, b.gross_heat_rate);
}

TEST(PlantInputs, SpareAndLaterFieldsHaveNoEffect) {
  FieldValues busy = sample::with({{sample::SPARE, 12345}});
  // FieldValues has MAX_FIELDS + 1 elements because fields count from 1, so the last index is
  // valid. The sample leaves these fields at 0; here field 21 becomes 157.5.
  for (int k = 21; k <= MAX_FIELDS; ++k) busy[k] = 7.5f * k;
  expect_same_plant(sample::calculated(busy), sample::calculated(sample::fields()));
}

TEST(PlantInputs, CondenserPressureAtOrBelowZeroIsAnIllegalFunctionCall) {
  for (const float inches : {0.0f, -1.5f}) {
    PlantModel plant;
    try {
      load_plant_inputs(sample::with({{sample::CONDENSER_PRESSURE, inches}}), plant);
      // Reached only when the load returns normally, so a missing exception cannot pass unnoticed.
      ADD_FAILURE() << "no error for " << inches;
    } catch (const RunTimeError& error) {
      EXPECT_STREQ(error.what(), MSG_ILLEGAL_FUNCTION_CALL);
    }
  }
}

TEST(PlantInputs, ReloadRestoresWhatTheCalculationAndOptimizerChanged) {
  const FieldValues without_heater_2 =
      sample::with({{sample::HEATER_2_PRESSURE, 0}, {sample::REHEAT, 0}});
  PlantModel plant = sample::calculated(without_heater_2);
  // Were this flow not 0 before the reload, finding 720 afterwards would prove nothing, so the
  // test stops here.
  ASSERT_EQ(plant.leakoff_flow[2], 0);  // an absent heater takes no leak-off
  plant.state_pressure[1] = 400;        // as the optimizer would

  FieldValues revised = without_heater_2;
  revised[sample::CONDENSER_PRESSURE] = 2;
  // Loads into the same model on purpose: a fresh one would hide values left over from the
  // calculation.
  load_plant_inputs(revised, plant);
  EXPECT_EQ(plant.leakoff_flow[2], rounded_product(revised[sample::HEATER_2_LEAKOFF], 480000));
  // Field 11 still holds 380, so the 400 set in the model must not survive.
  EXPECT_EQ(plant.state_pressure[1], 380);
  EXPECT_EQ(plant.state_temperature[11], sat_temp(2 * 0.49115f));
}

}  // namespace
}  // namespace heatbal
