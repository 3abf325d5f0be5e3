// The plant balance's text report: its layout on a small balance, the 100-column limit with
// the longest names and ten heaters, the units of each system, and outside text escaped.

#include "heatbal/plant_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heatbal {
namespace {

using namespace plant;

// The base balance for the tests below, which alter their own copy. The totals not set here are
// still printed: the layout test expects them as 0.0 or 0.
PlantBalance small_balance(UnitSystem units) {
  PlantBalance balance;
  balance.units = units;
  // Each entry lists name, state, pressure, temperature, enthalpy, entropy, quality and flow. A
  // nullopt state or quality shows as "-". The exhaust's 0.736725 and 350000.4 show rounding to
  // the column's decimals: 0.737 and 350000.
  balance.streams = {
      {"main steam", 17, 1450, 1000, 1490.123, 1.6048, std::nullopt, 480000},
      {"exhaust", 25, 0.736725, 91.7, 1010.5, 1.8, 0.9012345, 350000.4},
      {"feedwater leaving heater 1", std::nullopt, 1450, 429.6, 407.2, 0.6, std::nullopt, 484800},
  };
  HeaterResult closed;
  closed.name = "heater 1";
  closed.shell_pressure = 380;
  closed.extraction_pressure = 408.5;
  closed.extraction_flow = 41234.56;
  closed.feedwater_in_temperature = 358.4;
  closed.feedwater_out_temperature = 429.6;
  closed.drain_temperature = 368.4;
  closed.ttd = 10;
  closed.dca = 10;
  // Only the name and the service flag are set: a heater out of service shows "off" and "-" in
  // every number column.
  HeaterResult off;
  off.name = "heater 2";
  off.in_service = false;
  balance.heaters = {closed, off};
  // The table shows the drop, flow and power, 16876.5 here; the last number, 16600, has no column
  // in the expected text.
  balance.expansions = {{"turbine inlet to extraction 1", 120.25, 479000, 16876.5, 16600}};
  balance.totals.turbine_power = 150000;
  balance.totals.generator_output = 147750;
  // 9351.25 is an exact tie in binary, and the report is expected to show 9351.2, the even digit.
  // The picture fields of the results table differ: there a half goes away from zero.
  balance.totals.gross_heat_rate = 9351.25;
  // Held as a fraction and shown as a percentage with three decimals: 0.41234 becomes 41.234 %.
  balance.totals.thermal_efficiency = 0.41234;
  return balance;
}

// Each line gets its own newline, the last one too, so a search for "\n...\n" can match a whole
// line.
std::string text_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

TEST(PlantReport, LaysOutTheTablesAndTotalsWithTheirUnits) {
  EXPECT_EQ(text_of(plant_report_lines(small_balance(UnitSystem::us), "Test plant")),
            R"(PLANT BALANCE  Test plant
Steam properties: IAPWS-IF97    Units: US

Stream                      State  Pressure Temperature  Enthalpy    Entropy Quality        Flow
                                       psia           F    Btu/lb Btu/(lb R)                lb/h
main steam                     17  1450.000     1000.00   1490.12    1.60480       -      480000
exhaust                        25     0.737       91.70   1010.50    1.80000  0.9012      350000
feedwater leaving heater 1      -  1450.000      429.60    407.20    0.60000       -      484800

Heater      Type     Shell Extraction Extraction Water in Water out   Drain    TTD    DCA
                      psia       psia       lb/h        F         F       F      F      F
heater 1  closed   380.000    408.500      41235   358.40    429.60  368.40  10.00  10.00
heater 2     off         -          -          -        -         -       -      -      -

Expansion                       Enthalpy drop        Flow       Power
                                       Btu/lb        lb/h          kW
turbine inlet to extraction 1          120.25      479000     16876.5

Turbine power (shaft)                 150000.0 kW
Generator output                      147750.0 kW
Pump power (electrical)                    0.0 kW
Pump shaft power                           0.0 kW
Auxiliary load                             0.0 kW
Net output                                 0.0 kW
Cycle heat input                             0 Btu/h
Boiler heat input (fuel)                     0 Btu/h
Reheat heat input (fuel)                     0 Btu/h
Condenser duty                               0 Btu/h
Gross heat rate                         9351.2 Btu/kWh
Turbine cycle heat rate                    0.0 Btu/kWh
Net heat rate                              0.0 Btu/kWh
Thermal efficiency                      41.234 %
)");
}

// The figures are the same as in the US test; only the unit names are looked for. The newline
// after " K" ties it to the end of a line.
TEST(PlantReport, SiUnitsNameTheirOwnUnits) {
  const std::string text = text_of(plant_report_lines(small_balance(UnitSystem::si), ""));
  for (const char* unit : {" bar", " C", " kJ/kg", " kJ/(kg K)", " kg/s", " K\n", " kJ/kWh\n"}) {
    EXPECT_NE(text.find(unit), std::string::npos) << unit;
  }
  // With the US names absent, no table or total can have kept a US label beside the SI ones.
  EXPECT_EQ(text.find("Btu"), std::string::npos);
  EXPECT_EQ(text.find("psia"), std::string::npos);
}

TEST(PlantReport, EveryLineFitsOneHundredColumns) {
  PlantBalance balance = small_balance(UnitSystem::us);
  // This must be a copy: a reference to the front element would dangle after clear().
  const HeaterResult heater = balance.heaters.front();
  balance.heaters.clear();
  // Counting up to 10 brings in a two-digit number, which gives the longest names.
  for (int k = 1; k <= 10; ++k) {
    HeaterResult numbered = heater;
    numbered.name = "a heater with a long name " + std::to_string(k);
    numbered.extraction_flow = -12345678.9;  // wider than any real flow
    balance.heaters.push_back(numbered);
    balance.streams.push_back({"feedwater leaving a heater with a long name " + std::to_string(k),
                               std::nullopt, 14504, 1472, 4000, 9, 0.5, 12345678.9});
  }
  // The base balance has no pumps, so one is added to hold its output to the width limit as well.
  balance.pumps = {{"heater 10 drain pump", 1e6, 100, 3000, 12.5, 1500, 1600}};
  const std::vector<std::string> lines = plant_report_lines(balance, "");
  for (const std::string& line : lines) EXPECT_LE(line.size(), PLANT_REPORT_WIDTH) << line;
  // A name too long for its column is shown whole, on a line of its own.
  EXPECT_NE(text_of(lines).find("\nfeedwater leaving a heater with a long name 10\n"),
            std::string::npos);
}

// One control character comes in through a heater name and one through the title, so both routes
// are covered. Finding the \x1B and \x07 spellings proves that the characters were replaced and
// not merely dropped.
TEST(PlantReport, OutsideTextIsEscaped) {
  PlantBalance balance = small_balance(UnitSystem::us);
  balance.heaters.front().name = "heater\x1b[2J";
  const std::string text = text_of(plant_report_lines(balance, "title\x07"));
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\x07'), std::string::npos);
  EXPECT_NE(text.find("heater\\x1B[2J"), std::string::npos);
  EXPECT_NE(text.find("title\\x07"), std::string::npos);
}

}  // namespace
}  // namespace heatbal
