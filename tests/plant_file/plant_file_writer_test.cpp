// The plant file's writer: every value written reads back to the same double, and a written
// file read and written again is the same text.

#include "plant_file/plant_file_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "plant_file/plant_file_reader.hpp"
#include "plant_file/toml_number_text.hpp"

namespace heatbal::plant_file {
namespace {

using namespace plant;

// A plant that uses every key, with numbers whose shortest text is long or unusual.
PlantDescription every_key_plant() {
  PlantDescription plant;
  plant.title = "Unit 3 \"north\" \\ with a tab\t and \xc3\xa9";
  plant.btu_per_kwh = 3413;
  plant.heater_temperature_limit = 550;
  plant.boiler = {2400, 1000.0000000000001, 4.8e5, 0.88, 0.01, 1.07, 2, 3};
  plant.throttle = {60.000000000000007, ThrottleProcess::isothermal};
  plant.turbine = {0.86, ExpansionMode::section, 1.075, 0.80000000000000004};
  plant.reheat = Reheat{std::nullopt, 520.5, std::nullopt, 30, 1005};
  plant.condenser.pressure = 1.5f * 0.49115;  // a float field times the classic factor
  plant.generator = {0.985, 1200, 8000};
  plant.pumps = Pumps{0.8, 0.95, 2900, std::nullopt};
  Heater first;
  first.name = "HP heater 1";
  first.pressure = 1000;
  first.ttd = -3;
  first.dca = 10;
  first.drains = DrainRoute::pump_forward;
  first.leak_off = 1e-3;
  first.extraction_pressure_factor = 1.05;
  first.efficiency = 0.87;
  Heater second;
  second.pressure = 400;
  second.ttd = 5;
  second.drains = DrainRoute::condenser;
  Heater deaerator;
  deaerator.type = HeaterType::open;
  deaerator.pressure = 150;
  Heater absent;
  absent.pressure = 0;
  absent.ttd = 10;
  absent.leak_off = 0.1f;  // not 0.1: the float's value, written to the last digit
  absent.in_service = false;
  plant.heaters = {first, second, deaerator, absent};
  return plant;
}

TEST(PlantFileWriter, WrittenFileReadsBackToTheSameDescription) {
  const PlantDescription plant = every_key_plant();
  const std::string text = plant_file_text(plant);
  const PlantDescription read = parse_plant_file(text, "written.toml").plant;
  EXPECT_EQ(read.title, plant.title);
  EXPECT_EQ(read.boiler.temperature, plant.boiler.temperature);
  EXPECT_EQ(read.throttle.pressure_drop, plant.throttle.pressure_drop);
  EXPECT_EQ(read.condenser.pressure, plant.condenser.pressure);
  EXPECT_EQ(read.heaters[3].leak_off, plant.heaters[3].leak_off);
  EXPECT_EQ(read.heaters[0].drains, DrainRoute::pump_forward);
  EXPECT_EQ(read.heaters[0].extraction_pressure_factor, 1.05);
  EXPECT_FALSE(read.heaters[3].in_service);
  EXPECT_EQ(read.reheat->pressure_drop, 30.0);
  EXPECT_FALSE(read.reheat->after_heater.has_value());
  EXPECT_FALSE(read.pumps->condensate_pressure.has_value());
  // Every value: the shortest text of each double is unique, so equal texts mean equal values.
  EXPECT_EQ(plant_file_text(read), text);
}

TEST(PlantFileWriter, CommentsFollowTheirKeysAndTheHeadingLeads) {
  const std::string text = plant_file_text(
      every_key_plant(), {{"boiler.pressure", "field 2"}, {"heater.2.ttd", "classic 10 F"}},
      "Exported from hb.scr\n\nsecond line");
  EXPECT_TRUE(text.starts_with("# Exported from hb.scr\n#\n# second line\n\ntitle = "));
  // The comments line up in column 41.
  const auto commented = [](std::string line, const char* comment) {
    line.resize(40, ' ');
    return "\n" + line + "# " + comment + "\n";
  };
  EXPECT_NE(text.find(commented("pressure = 2400.0", "field 2")), std::string::npos);
  EXPECT_NE(text.find(commented("ttd = 5.0", "classic 10 F")), std::string::npos);
  // Comments aside, the same file.
  EXPECT_EQ(plant_file_text(parse_plant_file(text, "x.toml").plant),
            plant_file_text(every_key_plant()));
}

TEST(TomlNumberText, IsTheShortestFloatThatReadsBack) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c :
       {Case{1450, "1450.0"}, Case{0.88, "0.88"}, Case{1.5e-5, "1.5e-05"}, Case{1e22, "1e+22"},
        Case{-0.0, "-0.0"}, Case{0, "0.0"}, Case{double(0.88f), "0.8799999952316284"},
        Case{std::numeric_limits<double>::denorm_min(), "5e-324"}}) {
    EXPECT_EQ(toml_float_text(c.value), c.text) << c.text;
  }
}

TEST(TomlStringLiteral, EscapesWhatTomlNeedsAndKeepsUtf8) {
  EXPECT_EQ(toml_string_literal("a \"b\" \\ c"), "\"a \\\"b\\\" \\\\ c\"");
  EXPECT_EQ(toml_string_literal("tab\tesc\x1b del\x7f"), "\"tab\\u0009esc\\u001B del\\u007F\"");
  EXPECT_EQ(toml_string_literal("caf\xc3\xa9 \xff"), "\"caf\xc3\xa9 \\uFFFD\"");
}

}  // namespace
}  // namespace heatbal::plant_file
