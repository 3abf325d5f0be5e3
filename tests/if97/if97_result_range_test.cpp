// An IF97 balance whose results leave the range of single precision (or are not finite) is a
// failure naming the first such result, never a balance holding INF or a flow no float holds.

#include "if97_cycle/if97_result_range.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "if97_cycle/if97_balance.hpp"
#include "if97_cycle/if97_optimizer.hpp"
#include "plant_fields.hpp"

namespace heatbal {
namespace {

using if97_testing::sample_plant;
using if97_testing::sample_plant_with;

// Runs the balance for its failure alone, so the result is dropped. Another exception type passes
// through and fails the test, and a plant that computes gives "(no error)", which cannot match the
// expected prefix.
std::string cycle_error_of(const if97_testing::Fields& fields) {
  try {
    run_heat_balance_if97(fields);
  } catch (const If97CycleError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(If97ResultRange, ExtremePlantsFailWithTheResultThatLeftTheRange) {
  struct Case {
    const char* name;
    if97_testing::Fields fields;
    const char* cause;  // the start of the message after "IF97 cycle: "
  };
  // The figures follow from the inputs and the sample plant's 480000 lb/h: 3.4e38 * 480000 =
  // 1.632e44 for the blowdown, 1e36 * 480000 = 4.8e41 for the leak-off. In the last case the input
  // itself still fits a float, and 1.01 times it, 3.43685e38, does not. The literal 1e-45f rounds
  // to the smallest float above zero, about 1.4e-45, so the heat rate stays finite in double
  // precision.
  const Case cases[] = {
      {"generator efficiency 1e-45", sample_plant_with({{GENERATOR_EFFICIENCY, 1e-45f}}),
       "the gross heat rate is 6.57022e+48 Btu/kWh"},
      {"blowdown 3.4e38", sample_plant_with({{BLOWDOWN, 3.4e38f}}),
       "state 16 flow is 1.632e+44 lb/h"},
      {"main steam flow 3e38", sample_plant_with({{MAIN_STEAM_FLOW, 3e38f}}),
       "the boiler heat input is "},
      {"boiler efficiency 1e-38", sample_plant_with({{BOILER_EFFICIENCY, 1e-38f}}),
       "the boiler heat input is "},
      {"leak-off 1e36", sample_plant_with({{HEATER_1_LEAKOFF, 1e36f}}),
       "the leak-off flow of heater 1 is 4.8e+41 lb/h"},
      {"largest float main steam flow", sample_plant_with({{MAIN_STEAM_FLOW, 3.4028235e38f}}),
       "state 15 flow is 3.43685e+38 lb/h"},
  };
  const std::string prefix = "IF97 cycle: ";
  const std::string rule =
      ": a result must be a finite number within single precision (magnitude at most "
      "3.40282e+38)";
  for (const Case& c : cases) {
    const std::string message = cycle_error_of(c.fields);
    // With a start position of 0, rfind returns 0 only when the message begins with the text. The
    // two boiler cases end before their number, so that number is left open.
    EXPECT_EQ(message.rfind(prefix + c.cause, 0), 0u) << c.name << ": " << message;
    EXPECT_TRUE(message.ends_with(rule)) << c.name << ": " << message;
  }
}

TEST(If97ResultRange, PlausiblePlantsAndTheirSearchStayInRange) {
  If97Balance plant = run_heat_balance_if97(sample_plant());
  EXPECT_EQ(if97_result_out_of_range(plant), std::nullopt);
  const If97OptimizerResult result = optimize_extraction_pressures(plant);
  EXPECT_EQ(if97_result_out_of_range(result.final_balance), std::nullopt);
}

TEST(If97ResultRange, EachKindOfResultIsChecked) {
  // A balance spoiled in one place of each kind names that place.
  const If97Balance sound = run_heat_balance_if97(sample_plant());
  // Each spoil function has no captures, so it converts to a plain function pointer.
  struct Case {
    const char* name;
    void (*spoil)(If97Balance&);
    const char* message;
  };
  const Case cases[] = {
      {"table", [](If97Balance& b) { b.state_enthalpy[12] = 1e39; },
       "state 12 enthalpy is 1e+39 Btu/lb"},
      {"negative", [](If97Balance& b) { b.section_power[23] = -4e38; },
       "state 23 power is -4e+38 kW"},
      {"not a number", [](If97Balance& b) { b.state_quality[25] = std::nan(""); },
       "state 25 steam quality is nan"},
      {"leak-off", [](If97Balance& b) { b.leakoff_flow[2] = 1e300; },
       "the leak-off flow of heater 2 is 1e+300 lb/h"},
      {"optional enthalpy", [](If97Balance& b) { b.blowdown_return_enthalpy = -1e40; },
       "the blowdown return enthalpy is -1e+40 Btu/lb"},
      {"scalar", [](If97Balance& b) { b.reheat_heat_input = HUGE_VAL; },
       "the reheat heat input is inf Btu/h"},
  };
  for (const Case& c : cases) {
    // A fresh copy per case keeps one spoiled value from hiding the next, since only the first
    // result out of range is named.
    If97Balance spoiled = sound;
    c.spoil(spoiled);
    // The value -4e38 shows that the magnitude is tested, not just the upper end.
    EXPECT_EQ(if97_result_out_of_range(spoiled).value_or("(none)"), c.message) << c.name;
  }
}

}  // namespace
}  // namespace heatbal
