// The plausibility rules: each rule over the plant's fields and over the result, with a case
// that passes and one that fails, as a table; the sample plant passes them all.

#include "checks/plausibility_rules.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "balance/sample_plant.hpp"

namespace heatbal {
namespace {

using sample::Field;

// Comparing the lists of texts checks wording, number and order of the warnings at once.
std::vector<std::string> texts_of(const std::vector<PlausibilityWarning>& warnings) {
  std::vector<std::string> texts;
  for (const PlausibilityWarning& warning : warnings) texts.push_back(warning.text);
  return texts;
}

// An empty expected list means that no rule may warn, and a list of one also shows that the change
// sets off no second rule.
struct FieldCase {
  const char* name;
  // Some cases need several changes to isolate one rule: with heater 2 at 0, REHEAT has to be 0 as
  // well, or the reheat rule would add its own warning.
  std::vector<std::pair<Field, float>> changes;  // to the sample plant
  // The order of the changes does not matter: the last case changes field 8 before field 3 and
  // still expects field 3's warning first.
  std::vector<std::string> expected;             // the warnings, in field order
};

// Makes GoogleTest print the case name rather than the struct's bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name;
}

class FieldRules : public testing::TestWithParam<FieldCase> {};

// No heat balance is run: the rules get the raw field values, so plants that would stop the
// calculation, such as one with a condenser pressure of 0, can be tested too.
TEST_P(FieldRules, WarnOnlyWhereAFieldCannotBelongToARealPlant) {
  sample::FieldValues field = sample::fields();
  for (const auto& [number, value] : GetParam().changes) field[number] = value;
  // The field warned about need not be the one changed: with heater 1 at 150 psia the warning goes
  // to field 13, because heater 2's 170 psia is no longer below it.
  const std::vector<PlausibilityWarning> warnings = check_plant_fields(field);
  EXPECT_EQ(texts_of(warnings), GetParam().expected);
  // Each warning names the field it is about.
  for (const PlausibilityWarning& warning : warnings) {
    // rfind from position 0 can match only at the start of the text, so a result of 0 means a
    // prefix. The " (" after the number keeps field 1 from matching a text about field 11.
    EXPECT_EQ(warning.text.rfind("field " + std::to_string(warning.field) + " (", 0), 0u)
        << warning.text;
    // Warnings about fields leave the state at 0; those about results leave the field at 0.
    EXPECT_EQ(warning.state, 0);
  }
}

using enum PlantField;

// Limits are tried from both sides. A drop of 362.5 psi, a quarter of 1450, passes and 400 warns;
// blowdown 0.1, leak-off 0.05 and efficiency 1 pass, but efficiency 0 warns. The per-cent hint
// comes with 2, 5, 88 and 98.5, not with efficiency 1.5 or leak-off 0.06. Heater 3 at 160 psia is
// below heater 2's 170, so the order rule is met and the reheater's 0.9 x 170 = 153 decides. With
// heater 2 out of service, heater 3's 400 is compared with heater 1's 380.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldRules,
    testing::Values(
        FieldCase{"SamplePlant", {}, {}},
        FieldCase{"SuperheatedMainSteam", {{BOILER_TEMPERATURE, 600}}, {}},
        FieldCase{"MainSteamBelowSaturation",
                  {{BOILER_TEMPERATURE, 500}},
                  {"field 1 (boiler outlet temperature) is 500 F; expected above the saturation "
                   "temperature 591.5864 F at 1450 psia (superheated steam)"}},
        FieldCase{"BoilerPressureZero",
                  {{BOILER_PRESSURE, 0}},
                  {"field 2 (boiler outlet pressure) is 0 psia; expected more than 0 psia"}},
        FieldCase{"SmallFlow", {{MAIN_STEAM_FLOW, 1}}, {}},
        FieldCase{"NegativeFlow",
                  {{MAIN_STEAM_FLOW, -5}},
                  {"field 3 (main steam flow) is -5 lb/h; expected more than 0 lb/h"}},
        FieldCase{"LargestBlowdown", {{BLOWDOWN, 0.1f}}, {}},
        FieldCase{"BlowdownInPerCent",
                  {{BLOWDOWN, 2}},
                  {"field 4 (boiler blowdown) is 2; expected 0 to 0.1 (2 looks like a per cent)"}},
        FieldCase{"NegativeBlowdown",
                  {{BLOWDOWN, -0.01f}},
                  {"field 4 (boiler blowdown) is -0.01; expected 0 to 0.1"}},
        FieldCase{"DropAQuarterOfTheBoilerPressure", {{PRESSURE_DROP, 362.5f}}, {}},
        FieldCase{"DropTooLarge",
                  {{PRESSURE_DROP, 400}},
                  {"field 5 (pressure drop) is 400 psi; expected 0 to 362.5 psi (a quarter of the "
                   "boiler outlet pressure)"}},
        FieldCase{"EfficiencyOfOne", {{BOILER_EFFICIENCY, 1}}, {}},
        FieldCase{
            "EfficiencyInPerCent",
            {{BOILER_EFFICIENCY, 88}},
            {"field 6 (boiler efficiency) is 88; expected 0 to 1 (88 looks like a per cent)"}},
        FieldCase{"EfficiencyZero",
                  {{GENERATOR_EFFICIENCY, 0}},
                  {"field 8 (generator efficiency) is 0; expected 0 to 1"}},
        FieldCase{"EfficiencyAboveOne",
                  {{TURBINE_EFFICIENCY, 1.5f}},
                  {"field 7 (turbine efficiency) is 1.5; expected 0 to 1"}},
        FieldCase{"LowCondenserPressure", {{CONDENSER_PRESSURE, 0.1f}}, {}},
        FieldCase{"CondenserPressureZero",
                  {{CONDENSER_PRESSURE, 0}},
                  {"field 9 (condenser pressure) is 0 inHg; expected more than 0 inHg"}},
        FieldCase{"SpareTakesAnyValue", {{SPARE, -1000}}, {}},
        FieldCase{"HeatersOutOfService",
                  {{HEATER_1_PRESSURE, 0}, {HEATER_3_PRESSURE, 0}, {HEATER_4_PRESSURE, 0}},
                  {}},
        FieldCase{"HeaterPressuresInTheWrongOrder",
                  {{HEATER_1_PRESSURE, 150}},
                  {"field 13 (heater 2 pressure) is 170 psia; expected below heater 1's 150 psia "
                   "(pressures fall from heater 1 to heater 4)"}},
        FieldCase{"OrderSkipsAHeaterOutOfService",
                  {{HEATER_2_PRESSURE, 0}, {REHEAT, 0}, {HEATER_3_PRESSURE, 400}},
                  {"field 15 (heater 3 pressure) is 400 psia; expected below heater 1's 380 psia "
                   "(pressures fall from heater 1 to heater 4)"}},
        FieldCase{"HeaterAboveTheTurbineInlet",
                  {{HEATER_1_PRESSURE, 1300}},
                  {"field 11 (heater 1 pressure) is 1300 psia; expected between 0.736725 and "
                   "1293.0232 psia (the condenser's pressure and the turbine inlet's over the "
                   "extraction line loss)"}},
        FieldCase{"HeaterBelowTheCondenser",
                  {{HEATER_4_PRESSURE, 0.73f}},
                  {"field 17 (heater 4 pressure) is 0.73 psia; expected between 0.736725 and "
                   "1293.0232 psia (the condenser's pressure and the turbine inlet's over the "
                   "extraction line loss)"}},
        FieldCase{"NegativeHeaterPressure",
                  {{HEATER_4_PRESSURE, -1}},
                  {"field 17 (heater 4 pressure) is -1 psia; expected 0 (no heater) or more than "
                   "0 psia"}},
        FieldCase{"HeaterBelowTheReheater", {{HEATER_3_PRESSURE, 150}}, {}},
        FieldCase{"HeaterAboveTheReheater",
                  {{HEATER_3_PRESSURE, 160}},
                  {"field 15 (heater 3 pressure) is 160 psia; expected below 153 psia (the "
                   "reheater outlet, 0.9 times heater 2's)"}},
        FieldCase{"LargestLeakoff", {{HEATER_1_LEAKOFF, 0.05f}}, {}},
        FieldCase{"LeakoffTooLarge",
                  {{HEATER_1_LEAKOFF, 0.06f}},
                  {"field 12 (heater 1 leak-off) is 0.06; expected 0 to 0.05"}},
        FieldCase{"LeakoffInPerCent",
                  {{HEATER_1_LEAKOFF, 5}},
                  {"field 12 (heater 1 leak-off) is 5; expected 0 to 0.05 (5 looks like a per "
                   "cent)"}},
        FieldCase{"NoReheatWithoutHeater2", {{HEATER_2_PRESSURE, 0}, {REHEAT, 2}}, {}},
        FieldCase{"ReheatWithoutHeater2",
                  {{HEATER_2_PRESSURE, 0}},
                  {"field 19 (reheat) is 1; expected heater 2 in service (field 13 is 0; heater "
                   "2's pressure sets the reheat pressure)"}},
        FieldCase{"TemperatureLimit", {{TEMPERATURE_LIMIT, 400}}, {}},
        FieldCase{"NegativeTemperatureLimit",
                  {{TEMPERATURE_LIMIT, -1}},
                  {"field 20 (heater temperature limit) is -1 F; expected 0 (no limit) or more "
                   "than 0 F"}},
        FieldCase{"SeveralInFieldOrder",
                  {{GENERATOR_EFFICIENCY, 98.5f}, {MAIN_STEAM_FLOW, 0}},
                  {"field 3 (main steam flow) is 0 lb/h; expected more than 0 lb/h",
                   "field 8 (generator efficiency) is 98.5; expected 0 to 1 (98.5 looks like a "
                   "per cent)"}}),
    [](const testing::TestParamInfo<FieldCase>& param_info) {
      // These become part of the test names, which GoogleTest wants unique and made of letters and
      // digits.
      return std::string(param_info.param.name);
    });

// A calculated balance spoiled in one place, as a fault in the calculation would spoil it.
struct ResultCase {
  const char* name;
  // Takes the plant by reference, since it has to alter the calculated results in place.
  std::function<void(PlantModel&)> spoil;
  // One spoiled value can break several rules: a flow of -10 lb/h to heater 4 fails the flow rule
  // and opens that heater's energy balance. The flow warning comes first.
  std::vector<std::string> expected;
  // It is 0 where no warning is expected, and for generator output and heat rate, which belong to
  // no single state.
  int state;  // the state the first warning names
};

void PrintTo(const ResultCase& c, std::ostream* os) {
  *os << c.name;
}

class ResultRules : public testing::TestWithParam<ResultCase> {};

TEST_P(ResultRules, WarnOnlyWhereTheBalanceCannotBeSound) {
  // Calculated anew for each case, so one case's spoiling does not reach the next. The spoiling
  // must come after the calculation, which writes these results itself.
  PlantModel plant = sample::calculated(sample::fields());
  GetParam().spoil(plant);
  const std::vector<PlausibilityWarning> warnings = check_balance_result(plant);
  EXPECT_EQ(texts_of(warnings), GetParam().expected);
  // Cases that expect no warning get here too, and front() on an empty vector is undefined.
  if (!warnings.empty()) {
    EXPECT_EQ(warnings.front().state, GetParam().state);
    EXPECT_EQ(warnings.front().field, 0);
  }
}

// HeaterBalanceOpen adds 1 Btu/lb to a feedwater flow of 484799 lb/h, so heater 1 is off by about
// 484799 Btu/h, negative because more heat leaves than enters. More steam to heater 3 gives a
// positive error instead. The allowed error is no constant: for heater 4 it is 3838.907 Btu/h in
// one case and 3835.9207 in another, so a change to the calculation or to that limit alters these
// texts.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultRules,
    testing::Values(
        ResultCase{"SamplePlant", [](PlantModel&) {}, {}, 0},
        ResultCase{"NegativeExtractionFlow",
                   [](PlantModel& p) { p.state_flow[4] = -10; },
                   {"extraction flow to heater 4 (state 4) is -10 lb/h; expected more than 0",
                    // the flow belongs to heater 4's energy balance as well
                    "energy balance of heater 4 (state 4) is off by -37515236 Btu/h; expected "
                    "it to close within 3838.907 Btu/h"},
                   4},
        ResultCase{"AbsentHeaterHasNoFlow",
                   [](PlantModel& p) {
                     // A pressure of 0 stands for a heater out of service, as in the plant's
                     // fields. The flow is zeroed with it, and neither the flow rule nor the
                     // energy balance may then warn about heater 4.
                     p.state_pressure[4] = 0;
                     p.state_flow[4] = 0;
                   },
                   {},
                   0},
        ResultCase{"ExhaustFlowZero",
                   [](PlantModel& p) { p.state_flow[State::Condenser] = 0; },
                   {"exhaust flow to the condenser (state 5) is 0 lb/h; expected more than 0"},
                   5},
        ResultCase{"NegativeSectionPower",
                   [](PlantModel& p) { p.section_power[23] = -1; },
                   {"power of the section to extraction 3 (state 23) is -1 kW; expected more "
                    "than 0"},
                   23},
        ResultCase{"QualityAboveOne",
                   [](PlantModel& p) { p.state_quality[25] = 1.01f; },
                   {"steam quality at the exhaust (state 25) is 1.01; expected 0 to 1"},
                   25},
        ResultCase{"HeaterBalanceOpen",
                   [](PlantModel& p) { p.state_enthalpy[State::Feedwater] += 1; },
                   // 1 Btu/lb more in the whole feedwater flow, 484799 lb/h
                   {"energy balance of heater 1 (state 1) is off by -484799.1 Btu/h; expected it "
                    "to close within 3778.6052 Btu/h"},
                   1},
        ResultCase{"OpenHeaterBalanceOpen",
                   [](PlantModel& p) { p.state_flow[3] *= 1.01f; },
                   // the condensate through heater 4 is less by the same flow
                   {"energy balance of heater 3 (state 3) is off by 366927.84 Btu/h; expected it "
                    "to close within 4664.636 Btu/h",
                    "energy balance of heater 4 (state 4) is off by 29863.684 Btu/h; expected it "
                    "to close within 3835.9207 Btu/h"},
                   3},
        ResultCase{"GeneratorOutputZero",
                   [](PlantModel& p) { p.generator_output = 0; },
                   {"generator output is 0 kW; expected more than 0"},
                   0},
        ResultCase{"HeatRateBelowTheHeatOfAKwh",
                   [](PlantModel& p) { p.gross_heat_rate = 94; },
                   {"gross heat rate is 94 Btu/kWh; expected more than 3413 Btu/kWh (the heat of "
                    "one kWh)"},
                   0}),
    [](const testing::TestParamInfo<ResultCase>& param_info) {
      // The naming rule is the same as for the field cases.
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace heatbal
