// The plant file's reader: what a small valid file gives, and every kind of error as the one
// line "FILE:LINE:COLUMN: KEY: message" that names where the fault is.

#include "plant_file/plant_file_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heatbal::plant_file {
namespace {

using plant::DrainRoute;
using plant::HeaterType;

// Line numbers matter to the cases below: keep the lines where they are.
constexpr const char* BASE_FILE = R"(title = "test plant"
units = "us"

[boiler]
pressure = 1450.0
temperature = 1000.0
flow = 480000

[turbine]
efficiency = 0.86

[condenser]
pressure_inhg = 1.5

[[heater]]
pressure = 380.0
ttd = 5.0

[[heater]]
type = "open"
pressure = 60.0
)";

// The text (the base file unless given) with the first occurrence of `from` replaced by `to`.
std::string edited(const std::string& from, const std::string& to, std::string text = BASE_FILE) {
  const std::size_t at = text.find(from);
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this function
  // has to return a string. The error table calls it while its cases are being built, before a
  // test body runs; the streamed pattern tells which edit missed.
  EXPECT_NE(at, std::string::npos) << from;
  // After a miss the text goes back unchanged. Without the guard, replace at npos would throw
  // std::out_of_range and hide the message above.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  // The text was taken by value, so BASE_FILE stays as it is and calls can be nested: the SI case
  // first changes the units, then edits a pressure in that result.
  return text;
}

// Turns the outcome of a parse into text that can be compared whole. Only PlantFileError is
// caught; an exception of another type passes through and fails the test that called.
std::string error_of(const std::string& text, const std::vector<KeySetting>& settings = {}) {
  try {
    // The second argument is just the label that starts the message: the text comes from memory
    // and no file of that name is opened.
    parse_plant_file(text, "plant.toml", settings);
  } catch (const PlantFileError& error) {
    // The message is copied into the returned string here, while the exception that owns it is
    // still alive.
    return error.what();
  }
  // Reached when the parse accepted the text. No real message has this form, so a rule that stops
  // rejecting its case shows up as a plain mismatch.
  return "(no error)";
}

TEST(PlantFileReader, ReadsTheFileWithItsDefaults) {
  const PlantFile file = parse_plant_file(BASE_FILE, "plant.toml");
  const plant::PlantDescription& plant = file.plant;
  EXPECT_EQ(plant.title, "test plant");
  EXPECT_EQ(plant.boiler.pressure, 1450.0);
  EXPECT_EQ(plant.boiler.flow, 480000.0);  // an integer reads as a number
  // The base file does not give this key, so the reader supplies the value. The same goes for the
  // throttle process, btu_per_kwh and the generator efficiency below.
  EXPECT_EQ(plant.boiler.drum_pressure_factor, 1.0);
  EXPECT_EQ(plant.throttle.process, plant::ThrottleProcess::isenthalpic);
  EXPECT_EQ(plant.btu_per_kwh, 3412.1416);
  EXPECT_EQ(plant.generator.efficiency, 1.0);
  // A table left out of the file stays an empty optional. It is not filled with defaults, so a
  // plant without reheat can be told from one whose reheat is all defaults.
  EXPECT_FALSE(plant.reheat.has_value());
  EXPECT_FALSE(plant.pumps.has_value());
  // The pressure stays in the unit of the key that gave it. The conversion to psia shows only in
  // messages, as 1.5 inHg appearing as 0.736725 psia in the reheat range error.
  EXPECT_EQ(plant.condenser.pressure_inhg, 1.5);
  ASSERT_EQ(plant.heaters.size(), 2U);
  EXPECT_EQ(plant.heaters[0].type, HeaterType::closed);
  EXPECT_EQ(plant.heaters[0].ttd, 5.0);
  // A closed heater must give its ttd, but its dca may be missing and then stays empty, while
  // drains falls back to cascade.
  EXPECT_FALSE(plant.heaters[0].dca.has_value());
  EXPECT_EQ(plant.heaters[0].drains, DrainRoute::cascade);
  // The vector follows file order from index 0, while keys and messages count heaters from 1:
  // heaters[1] is heater.2.
  EXPECT_EQ(plant.heaters[1].type, HeaterType::open);
  EXPECT_TRUE(plant.heaters[1].in_service);
  // The places of the values, for messages about them later.
  EXPECT_EQ(file.places.at("heater.1.ttd").line, 17);
  EXPECT_EQ(file.places.at("boiler.flow").line, 7);
}

// One row of the table: the settings are applied over the text, and the expected line is compared
// in full, so a changed column or wording fails too.
struct ErrorCase {
  const char* name;
  std::string text;
  std::vector<KeySetting> settings;
  std::string expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the short name for a
// failing case; without it the struct would be dumped as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// Holds no state: the class only ties the parameter type to the test body and the table below.
class PlantFileErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PlantFileErrors, NameTheFileLineColumnAndKey) {
  EXPECT_EQ(error_of(GetParam().text, GetParam().settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlantFileErrors,
    ::testing::Values(
        ErrorCase{"UnknownKey",
                  edited("flow = 480000\n", "flow = 480000\nfloww = 1.0\n"),
                  {},
                  "plant.toml:8:1: boiler.floww: unknown key (boiler takes pressure, temperature, "
                  "flow, efficiency, blowdown, drum_pressure_factor, flash_to_heater, "
                  "liquid_to_heater)"},
        ErrorCase{"UnknownTable",
                  edited("[turbine]", "[turbines]\nefficiency = 1.0\n\n[turbine]"),
                  {},
                  "plant.toml:9:2: turbines: unknown key (the file's keys takes title, units, "
                  "btu_per_kwh, heater_temperature_limit, boiler, throttle, turbine, reheat, "
                  "condenser, generator, pumps, heater)"},
        ErrorCase{"WrongType",
                  edited("temperature = 1000.0", "temperature = \"hot\""),
                  {},
                  "plant.toml:6:15: boiler.temperature: expected a number, got a string"},
        ErrorCase{"WrongChoice",
                  edited("type = \"open\"", "type = \"shut\""),
                  {},
                  "plant.toml:20:8: heater.2.type: expected \"closed\" or \"open\", got \"shut\""},
        ErrorCase{"IntegerExpected",
                  edited("flow = 480000\n", "flow = 480000\nflash_to_heater = 1.5\n"),
                  {},
                  "plant.toml:8:19: boiler.flash_to_heater: expected an integer, got a number"},
        ErrorCase{"HeaterNumberOutOfRange",
                  edited("flow = 480000\n", "flow = 480000\nliquid_to_heater = 3\n"),
                  {},
                  "plant.toml:8:20: boiler.liquid_to_heater: must be 0 to 2, got 3"},
        ErrorCase{"MissingRequiredKey",
                  edited("efficiency = 0.86\n", ""),
                  {},
                  "plant.toml:9:1: turbine.efficiency: missing required key"},
        ErrorCase{"MissingTtdOfAClosedHeater",
                  edited("ttd = 5.0\n", ""),
                  {},
                  "plant.toml:15:1: heater.1.ttd: missing required key"},
        ErrorCase{"MissingCondenserPressure",
                  edited("pressure_inhg = 1.5\n", ""),
                  {},
                  "plant.toml:12:1: condenser.pressure: missing required key (pressure or "
                  "pressure_inhg)"},
        ErrorCase{"MissingTable",
                  edited("[boiler]\npressure = 1450.0\ntemperature = 1000.0\nflow = 480000\n", ""),
                  {},
                  "plant.toml:1:1: boiler: missing required table [boiler]"},
        ErrorCase{"EfficiencyAboveOne",
                  edited("efficiency = 0.86", "efficiency = 1.2"),
                  {},
                  "plant.toml:10:14: turbine.efficiency: must be in (0, 1], got 1.2"},
        ErrorCase{"EfficiencyZero",
                  edited("[condenser]", "[generator]\nefficiency = 0\n\n[condenser]"),
                  {},
                  "plant.toml:13:14: generator.efficiency: must be in (0, 1], got 0"},
        ErrorCase{"NegativeFlow",
                  edited("flow = 480000", "flow = -5.0"),
                  {},
                  "plant.toml:7:8: boiler.flow: must be above 0, got -5"},
        ErrorCase{"NegativeLeakOff",
                  edited("ttd = 5.0\n", "ttd = 5.0\nleak_off = -0.001\n"),
                  {},
                  "plant.toml:18:12: heater.1.leak_off: must be in [0, 1), got -0.001"},
        ErrorCase{"HeaterPressuresNotFalling",
                  edited("pressure = 60.0", "pressure = 400.0"),
                  {},
                  "plant.toml:21:12: heater.2.pressure: heater pressures must fall from heater 1 "
                  "down: 400 psia is not below heater 1's 380 psia"},
        ErrorCase{"ExtractionPressuresNotFalling",
                  edited("pressure = 60.0", "pressure = 60.0\nextraction_pressure_factor = 7.0"),
                  {},
                  "plant.toml:22:30: heater.2.extraction_pressure_factor: extraction pressures "
                  "must fall from heater 1 down: 420 psia is not below heater 1's 380 psia"},
        ErrorCase{"ExtractionAboveTheTurbineInlet",
                  edited("pressure = 380.0", "pressure = 1500.0"),
                  {},
                  "plant.toml:16:12: heater.1.pressure: the extraction pressure 1500 psia is not "
                  "below the turbine inlet pressure 1450 psia"},
        ErrorCase{"CondenserAboveTheLowestHeater",
                  edited("pressure_inhg = 1.5", "pressure = 61.0"),
                  {},
                  "plant.toml:13:12: condenser.pressure: the condenser pressure 61 psia is not "
                  "below the lowest heater's shell pressure 60 psia (heater 2)"},
        ErrorCase{"SiPressuresInBar",
                  edited("pressure = 60.0", "pressure = 0.03",
                         edited("units = \"us\"", "units = \"si\"")),
                  {},
                  "plant.toml:13:17: condenser.pressure_inhg: the condenser pressure "
                  "0.05079540067 bar is not below the lowest heater's shell pressure 0.03 "
                  "bar (heater 2)"},
        ErrorCase{"BothCondenserPressures",
                  edited("pressure_inhg = 1.5", "pressure_inhg = 1.5\npressure = 0.7"),
                  {},
                  "plant.toml:13:17: condenser.pressure_inhg: give pressure or pressure_inhg, not "
                  "both"},
        ErrorCase{"ReheatPressureAboveTheTurbineInlet",
                  edited("[condenser]", "[reheat]\npressure = 2000.0\n\n[condenser]"),
                  {},
                  "plant.toml:13:12: reheat.pressure: the cold reheat pressure 2000 psia is "
                  "outside the turbine's range (0.736725 to 1450 psia)"},
        ErrorCase{"ExtractionBetweenColdAndHotReheat",
                  edited("[condenser]",
                         "[reheat]\npressure = 400.0\npressure_drop = 30.0\n\n[condenser]"),
                  {},
                  "plant.toml:20:12: heater.1.pressure: the extraction pressure 380 psia lies "
                  "between the hot and the cold reheat pressure (370 to 400 psia)"},
        ErrorCase{"ReheatNeedsItsColdPoint",
                  edited("[condenser]", "[reheat]\ntemperature = 1000.0\n\n[condenser]"),
                  {},
                  "plant.toml:12:1: reheat.after_heater: missing required key (after_heater or "
                  "pressure)"},
        ErrorCase{"OpenHeaterWithTtd",
                  edited("type = \"open\"", "type = \"open\"\nttd = 3.0"),
                  {},
                  "plant.toml:21:7: heater.2.ttd: an open heater takes no ttd, dca or drains"},
        ErrorCase{"OpenHeaterWithDrains",
                  edited("type = \"open\"", "type = \"open\"\ndrains = \"cascade\""),
                  {},
                  "plant.toml:21:10: heater.2.drains: an open heater takes no ttd, dca or "
                  "drains"},
        ErrorCase{"HeatersNotAnArrayOfTables",
                  "heater = 3\n" +
                      std::string(BASE_FILE).substr(0, std::string(BASE_FILE).find("[[heater]]")),
                  {},
                  "plant.toml:1:10: heater: expected an array of tables ([[heater]]), got an "
                  "integer"},
        ErrorCase{"NotToml",
                  edited("flow = 480000", "flow = "),
                  {},
                  "plant.toml:7:8: not a TOML file: Error while parsing key-value pair: "
                  "expected value, saw '\\\\n'"},
        ErrorCase{"BtuPerKwhInAnSiFile",
                  edited("units = \"us\"", "units = \"si\"\nbtu_per_kwh = 3413.0"),
                  {},
                  "plant.toml:3:15: btu_per_kwh: an SI file has no Btu: its powers are kJ/s"},
        ErrorCase{"SetOfAHeaterTheFileHasNot",
                  BASE_FILE,
                  {*parse_key_setting("heater.3.ttd=5")},
                  "plant.toml: --set heater.3.ttd: heater.K.key names heater K, 1 to 2 in file "
                  "order, and one of its keys"},
        ErrorCase{"SetOfAWrongType",
                  BASE_FILE,
                  {*parse_key_setting("boiler.temperature=hot")},
                  "plant.toml: --set boiler.temperature: expected a number, got a string"},
        ErrorCase{"SetOfAnUnknownKey",
                  BASE_FILE,
                  {*parse_key_setting("heater.1.tdd=5")},
                  "plant.toml: --set heater.1.tdd: unknown key (heater.1 takes name, type, "
                  "pressure, ttd, dca, drains, leak_off, extraction_pressure_factor, efficiency, "
                  "in_service)"},
        ErrorCase{"SetOutOfRange",
                  BASE_FILE,
                  {*parse_key_setting("turbine.efficiency=0")},
                  "plant.toml: --set turbine.efficiency: must be in (0, 1], got 0"},
        ErrorCase{"ControlCharactersEscaped",
                  edited("type = \"open\"", "type = \"\\u001b[2J\""),
                  {},
                  "plant.toml:20:8: heater.2.type: expected \"closed\" or \"open\", got "
                  "\"\\x1B[2J\""}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(PlantFileReader, SettingsApplyInOrderOverTheFile) {
  // The first key is set twice and the later value must win. A bare word such as isothermal needs
  // no quotes and is read as a string. The optionals are dereferenced unchecked, so these literals
  // must be well formed.
  const PlantFile file =
      parse_plant_file(BASE_FILE, "plant.toml",
                       {*parse_key_setting("heater.1.ttd=-2"), *parse_key_setting("heater.1.ttd=3"),
                        *parse_key_setting("boiler.temperature=1010"),
                        *parse_key_setting("throttle.process=isothermal"),
                        *parse_key_setting("heater.2.in_service=false"),
                        *parse_key_setting("reheat.after_heater=1")});
  EXPECT_EQ(file.plant.heaters[0].ttd, 3.0);
  EXPECT_EQ(file.plant.boiler.temperature, 1010.0);
  EXPECT_EQ(file.plant.throttle.process, plant::ThrottleProcess::isothermal);
  EXPECT_FALSE(file.plant.heaters[1].in_service);
  // The base file has no [reheat]; the setting alone creates the table. The fatal check keeps the
  // next line from reading an empty optional.
  ASSERT_TRUE(file.plant.reheat.has_value());
  EXPECT_EQ(file.plant.reheat->after_heater, 1);
}

TEST(PlantFileReader, OutOfServiceHeatersMayKeepPressureZeroAndNoTtd) {
  // The classic plant's absent heater: its pressure 0 joins no pressure check.
  const PlantFile file = parse_plant_file(
      edited("pressure = 380.0\nttd = 5.0", "pressure = 0.0\nin_service = false"), "plant.toml");
  // The edit also drops the ttd that a closed heater in service must have. Had the pressure 0
  // joined the falling order, heater 2's 60 psia would not lie below it and the parse would throw.
  EXPECT_FALSE(file.plant.heaters[0].in_service);
  EXPECT_EQ(file.plant.heaters[0].pressure, 0.0);
  // The counterpart: the same zero in a heater left in service is rejected by the range check, at
  // the value's own place.
  EXPECT_EQ(error_of(edited("pressure = 380.0", "pressure = 0.0")),
            "plant.toml:16:12: heater.1.pressure: must be above 0, got 0");
}

TEST(PlantFileReader, AFileThatCannotBeReadIsAnError) {
  try {
    read_plant_file("/nonexistent/plant.toml");
    // Reached only if the call returns. Without this line, a reader that gave back an empty plant
    // for a missing file would pass the test.
    ADD_FAILURE() << "no error";
  } catch (const PlantFileError& error) {
    // The message has the path but no line or column, since there is no text to point into. STREQ
    // compares the characters, not the pointers.
    EXPECT_STREQ(error.what(), "/nonexistent/plant.toml: cannot read the file");
  }
}

TEST(KeySetting, TakesDottedKeysOnly) {
  const auto setting = parse_key_setting("heater.3.ttd=5");
  ASSERT_TRUE(setting.has_value());
  // The heater number stays text in the path. Whether heater 3 exists is settled only when the
  // setting meets a file, as the table's heater.3.ttd case shows.
  EXPECT_EQ(setting->path, (std::vector<std::string>{"heater", "3", "ttd"}));
  EXPECT_EQ(setting->value_text, "5");
  EXPECT_EQ(setting->key(), "heater.3.ttd");
  // Refused are an empty part at the start, middle or end of the key, an empty value, an empty
  // key, a text without an equals sign, and a space or hyphen in the key.
  for (const char* text :
       {"heater..ttd=5", ".ttd=5", "ttd.=5", "ttd=", "=5", "ttd", "a b=1", "a-b=1"}) {
    EXPECT_FALSE(parse_key_setting(text).has_value()) << text;
  }
  // The split is at the first equals sign, so a value may contain more of them. A key of a single
  // part, without dots, is accepted as well.
  EXPECT_EQ(parse_key_setting("title=a=b")->value_text, "a=b");
}

}  // namespace
}  // namespace heatbal::plant_file
