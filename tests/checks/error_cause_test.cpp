// The causes of failed calculations: for plant data that stop the calculation, the run-time
// error's report line stays as it is, and the cause names the field, the state, the heater or
// the section the failing operation was working on.

#include "checks/error_cause.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "balance/sample_plant.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal {
namespace {

using enum PlantField;

// One plant that stops the calculation, with the report line and the text, field and state of the
// cause expected for it.
struct CauseCase {
  const char* name;
  std::vector<std::pair<sample::Field, float>> changes;  // to the sample plant
  // Compared to the last blank. Module names are padded to a common width, so STEAM is followed by
  // four blanks and BALANCE by two.
  const char* report_line;
  const char* cause;
  // Number of the one field the cause points to, even where its text mentions several.
  int field;
  // 0 where the cause names no state of the cycle.
  int state;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages instead of the struct's bytes.
void PrintTo(const CauseCase& c, std::ostream* os) {
  *os << c.name;
}

class ErrorCauses : public testing::TestWithParam<CauseCase> {};

TEST_P(ErrorCauses, NameWhatTheFailingOperationWorkedOn) {
  const CauseCase& c = GetParam();
  sample::FieldValues field = sample::fields();
  // The changes go into this test's own copy of the sample fields, so one case does not affect
  // another.
  for (const auto& [number, value] : c.changes) field[number] = value;
  PlantModel plant;  // fresh: what the calculation wrote tells how far it came
  CalculationContext context;
  std::optional<RunTimeError> error;
  try {
    // Both steps are inside the try, so an error from either is taken as the case's error. An
    // exception of another type is not caught here and fails the test.
    load_plant_inputs(field, plant);
    run_heat_balance(plant, context);
  } catch (const RunTimeError& raised) {
    // Kept beyond the handler, because the checks below need the error together with the plant as
    // the calculation left it.
    error = raised;
  }
  // Fatal, as the error is dereferenced below; a plant that calculates to the end fails its case.
  ASSERT_TRUE(error.has_value()) << "the plant calculated";
  EXPECT_EQ(error->report_line(), c.report_line);
  // The site alone does not settle the cause: address 0005:0113 is expected for a zero generator
  // efficiency, a zero turbine efficiency and a plant without steam flow. The field values and
  // what the calculation had written to the plant are passed as well to tell such cases apart.
  const std::optional<ErrorCause> cause = find_error_cause(field, plant, error->site());
  ASSERT_TRUE(cause.has_value());
  EXPECT_EQ(cause->text, c.cause);
  // Checked apart from the text, which can name more than one field: for the pressure drop of 2000
  // psi it mentions fields 2 and 5, and the expected field is 2.
  EXPECT_EQ(cause->field, c.field);
  EXPECT_EQ(cause->state, c.state);
}

// The pressures in the texts follow from the fields. A drop of 2000 psi leaves 1450 - 2000 = -550
// psia at the turbine inlet. Heater 2 at 20 psia puts the reheater outlet at 19.35 psia, below
// extraction 3's 59.125004, so there is no fall in pressure to expand through. The inputs of 1e37
// and 1e38 fit a float, whose largest value is about 3.4e38; in the overflow cases it is a product
// that goes beyond it. HeatInputBeyondSingle also sets the blowdown to 0, so its blowdown flow is
// 0 and cannot overflow first.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorCauses,
    testing::Values(
        CauseCase{"CondenserPressureZero",
                  {{CONDENSER_PRESSURE, 0}},
                  "Illegal function call in module STEAM    at address 0004:0101",
                  "condenser pressure (field 9) is 0",
                  CONDENSER_PRESSURE,
                  0},
        CauseCase{"CondenserPressureNegative",
                  {{CONDENSER_PRESSURE, -1}},
                  "Illegal function call in module STEAM    at address 0004:0101",
                  "condenser pressure (field 9) is -1 inHg",
                  CONDENSER_PRESSURE,
                  0},
        CauseCase{"ReheatWithoutHeater2",
                  {{HEATER_2_PRESSURE, 0}},
                  "Illegal function call in module STEAM    at address 0004:0501",
                  "reheat needs heater 2: field 13 is 0",
                  HEATER_2_PRESSURE,
                  0},
        CauseCase{"NegativeHeaterPressure",
                  {{HEATER_1_PRESSURE, -5}},
                  "Illegal function call in module STEAM    at address 0004:0101",
                  "heater 1 pressure (field 11) is -5 psia",
                  HEATER_1_PRESSURE,
                  0},
        CauseCase{"TurbineInletPressureNotPositive",
                  {{PRESSURE_DROP, 2000}},
                  "Illegal function call in module STEAM    at address 0004:0501",
                  "the turbine inlet pressure (state 20) is -550 psia: field 2 (boiler outlet "
                  "pressure) 1450 less field 5 (pressure drop) 2000",
                  BOILER_PRESSURE,
                  State::TurbineInlet},
        CauseCase{"FeedwaterBelowTheLiquidFit",
                  {{HEATER_4_PRESSURE, 0.01f}},
                  "Illegal function call in module STEAM    at address 0004:0401",
                  "the feedwater leaving heater 4 (state 12) is at 27.20757 F, below 32 F; heater "
                  "4 pressure (field 17) is 0.01 psia",
                  HEATER_4_PRESSURE,
                  State::Heater4Outlet},
        CauseCase{"ReheatPressureBelowTheNextHeater",
                  {{HEATER_2_PRESSURE, 20}},
                  "Illegal function call in module STEAM    at address 0004:0801",
                  "the expansion to extraction 3 (state 23) at 59.125004 psia from the reheater "
                  "outlet at 19.35 psia, 1000 F: the exit pressure is not below the reheater's; "
                  "heater 2's pressure (field 13) sets the reheat pressure",
                  HEATER_2_PRESSURE,
                  State::Extraction3},
        CauseCase{"ExtractionAboveTheTurbineInlet",
                  {{HEATER_1_PRESSURE, 1e38f}},
                  "Division by zero in module STEAM    at address 0004:1012",
                  "the expansion to extraction 1 (state 21) at 1.0750001e+38 psia from the "
                  "turbine inlet at 1390 psia, 1000 F: the exit pressure is not below the "
                  "inlet's; field 11 (heater 1 pressure) sets it",
                  HEATER_1_PRESSURE,
                  State::Extraction1},
        CauseCase{"ExhaustAboveTheReheaterAndTheInlet",
                  {{CONDENSER_PRESSURE, 1e38f}},
                  "Division by zero in module STEAM    at address 0004:1012",
                  "the expansion to the exhaust (state 25) at 4.9114996e+37 psia from the "
                  "reheater outlet at 164.475 psia, 1000 F: the exit pressure is not below the "
                  "inlet's; field 9 (condenser pressure) sets it",
                  CONDENSER_PRESSURE,
                  State::Exhaust},
        CauseCase{"MainSteamTheFitsCannotExpand",
                  {{BOILER_TEMPERATURE, 1e30f}},
                  "Illegal function call in module STEAM    at address 0004:0801",
                  "the expansion to extraction 1 (state 21) at 408.50003 psia from the turbine "
                  "inlet at 1390 psia, 1e+30 F; the main steam's fields 1 (boiler outlet "
                  "temperature) and 2 (boiler outlet pressure) set that state",
                  BOILER_TEMPERATURE,
                  State::Extraction1},
        CauseCase{"BlowdownFlowBeyondSingle",
                  {{BLOWDOWN, 1e38f}},
                  "Overflow in module BALANCE  at address 0005:0002",
                  "blowdown flow, field 4 (boiler blowdown) times field 3 (main steam flow), is "
                  "beyond the single-precision range",
                  BLOWDOWN,
                  0},
        CauseCase{"LeakoffFlowBeyondSingle",
                  {{HEATER_1_LEAKOFF, 1e37f}},
                  "Overflow in module BALANCE  at address 0005:0006",
                  "leak-off flow of heater 1, field 12 times field 3 (main steam flow), is beyond "
                  "the single-precision range",
                  HEATER_1_LEAKOFF,
                  0},
        CauseCase{"BoilerEfficiencyZero",
                  {{BOILER_EFFICIENCY, 0}},
                  "Division by zero in module BALANCE  at address 0005:0111",
                  "boiler efficiency (field 6) is 0",
                  BOILER_EFFICIENCY,
                  0},
        CauseCase{"HeatInputBeyondSingle",
                  {{MAIN_STEAM_FLOW, 1e38f}, {BLOWDOWN, 0}},
                  "Overflow in module BALANCE  at address 0005:0111",
                  "the boiler heat input is beyond the single-precision range; main steam flow "
                  "(field 3) is 1e+38 lb/h",
                  MAIN_STEAM_FLOW,
                  0},
        CauseCase{"GeneratorEfficiencyZero",
                  {{GENERATOR_EFFICIENCY, 0}},
                  "Division by zero in module BALANCE  at address 0005:0113",
                  "generator efficiency (field 8) is 0",
                  GENERATOR_EFFICIENCY,
                  0},
        CauseCase{"TurbineEfficiencyZero",
                  {{TURBINE_EFFICIENCY, 0}},
                  "Division by zero in module BALANCE  at address 0005:0113",
                  "turbine efficiency (field 7) is 0",
                  TURBINE_EFFICIENCY,
                  0},
        CauseCase{"NoSteamFlow",
                  {{MAIN_STEAM_FLOW, 0}},
                  "Overflow in module BALANCE  at address 0005:0113",
                  "the generator output is 0 kW; main steam flow (field 3) is 0",
                  MAIN_STEAM_FLOW,
                  0}),
    [](const testing::TestParamInfo<CauseCase>& param_info) {
      // GoogleTest needs these names to be unique and made of letters and digits, so a new case
      // must be named that way.
      return std::string(param_info.param.name);
    });

// Sites in the form and console modules must give no cause. The last check uses a site inside the
// calculation, 0005:0113, for which the table above does expect causes, but passes 10 values
// although field numbers go up to 20 at least; the result must then be empty too.
TEST(ErrorCauses, NoneOutsideTheCalculation) {
  const sample::FieldValues field = sample::fields();
  const PlantModel plant;
  EXPECT_FALSE(find_error_cause(field, plant, {Module::form, 0x0001}).has_value());
  EXPECT_FALSE(find_error_cause(field, plant, {Module::console, 0x0001}).has_value());
  // Fewer values than the plant's fields: nothing to name.
  EXPECT_FALSE(
      find_error_cause(std::span<const float>(field.data(), 10), plant, {Module::balance, 0x0113})
          .has_value());
}

}  // namespace
}  // namespace heatbal
