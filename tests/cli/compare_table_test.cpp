// The side-by-side table of the two balances: which states it shows, the totals with their
// differences, a state only one model defines, a failed model's error, and 80 columns.

#include "app/compare_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "heatbal/document/pass_documents.hpp"
#include "heatbal/heat_balance.hpp"
#include "if97/plant_fields.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal {
namespace {

using if97_testing::Fields;
using if97_testing::sample_plant;
using if97_testing::sample_plant_with;

struct Balances {
  PlantModel fits;
  If97Balance if97;
};

Balances balances_of(const Fields& fields) {
  CalculationContext context;
  return {calculate_balance(fields, context), run_heat_balance_if97(fields)};
}

std::vector<std::string> table_of(const Balances& b) {
  const document::BalanceDocument fits = document::document_of(b.fits);
  const document::BalanceDocument if97 = document::document_of(b.if97);
  return compare_table_lines({&fits, {}}, {&if97, {}});
}

// The state numbers of each of the three state tables, in order.
std::vector<std::set<int>> states_by_table(const std::vector<std::string>& lines) {
  std::vector<std::set<int>> tables;
  for (const std::string& line : lines) {
    if (line.starts_with("STATE")) tables.emplace_back();
    if (tables.empty() || line.size() < 3 || line.starts_with("STATE")) continue;
    int state = 0;
    if (std::istringstream(line.substr(0, 2)) >> state) tables.back().insert(state);
  }
  return tables;
}

// The numbers of the row that starts with `label`.
std::vector<double> numbers_of_row(const std::vector<std::string>& lines,
                                   const std::string& label) {
  for (const std::string& line : lines) {
    if (!line.starts_with(label)) continue;
    std::istringstream in(line.substr(label.size()));
    std::vector<double> numbers;
    for (double x; in >> x;) numbers.push_back(x);
    return numbers;
  }
  return {};
}

std::set<int> range(int first, int last, std::set<int> except = {}) {
  std::set<int> states;
  for (int s = first; s <= last; ++s) {
    if (!except.contains(s)) states.insert(s);
  }
  return states;
}

TEST(CompareTable, ShowsEveryStateBothBalancesDefine) {
  struct Case {
    const char* name;
    Fields fields;
    std::set<int> absent;  // the states of an absent heater
  };
  const Case cases[] = {
      {"sample plant", sample_plant(), {}},
      {"no heater 3", sample_plant_with({{HEATER_3_PRESSURE, 0}}), {3, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::set<int>> tables = states_by_table(table_of(balances_of(c.fields)));
    ASSERT_EQ(tables.size(), 3u);
    std::set<int> pressure_temperature = range(1, 5, c.absent);
    for (int s : range(11, 15)) pressure_temperature.insert(s);
    pressure_temperature.insert(17);
    for (int s : range(20, 25, c.absent)) pressure_temperature.insert(s);
    EXPECT_EQ(tables[0], pressure_temperature);
    std::set<int> enthalpy_flow = range(1, 25, c.absent);
    enthalpy_flow.erase(10);
    EXPECT_EQ(tables[1], enthalpy_flow);
    EXPECT_EQ(tables[2], range(21, 25, c.absent));
  }
}

TEST(CompareTable, TotalsShowBothValuesTheirDifferenceAndItsPerCentOfIF97) {
  const Balances b = balances_of(sample_plant());
  const std::vector<std::string> lines = table_of(b);
  const std::vector<double> heat_rate = numbers_of_row(lines, "Gross heat rate, Btu/kWh");
  ASSERT_EQ(heat_rate.size(), 4u);
  EXPECT_NEAR(heat_rate[0], b.fits.gross_heat_rate, 0.05);
  EXPECT_NEAR(heat_rate[1], b.if97.gross_heat_rate, 0.05);
  const double difference = b.fits.gross_heat_rate - b.if97.gross_heat_rate;
  EXPECT_NEAR(heat_rate[2], difference, 0.05);
  EXPECT_NEAR(heat_rate[3], 100 * difference / b.if97.gross_heat_rate, 0.005);
  const std::vector<double> output = numbers_of_row(lines, "Generator output, kW");
  ASSERT_EQ(output.size(), 4u);
  EXPECT_NEAR(output[2], b.fits.generator_output - b.if97.generator_output, 0.5);
  EXPECT_EQ(numbers_of_row(lines, "Boiler heat input, Btu/h").size(), 4u);
  // A state row: fits, IF97 and fits - IF97 of each quantity.
  const std::vector<double> exhaust = numbers_of_row(lines, "25 Exhaust");
  ASSERT_EQ(exhaust.size(), 6u);  // pressure and temperature, in the first table
  EXPECT_NEAR(exhaust[3], b.fits.state_temperature[25], 0.05);
  EXPECT_NEAR(exhaust[4], b.if97.state_temperature[25], 0.05);
}

TEST(CompareTable, AStateOnlyOneBalanceDefinesIsNotCompared) {
  // Without a drum the IF97 blowdown has no enthalpy; the fits' has one. Its flow both have.
  const Balances b = balances_of(sample_plant_with({{BOILER_PRESSURE, 3500},
                                                    {BLOWDOWN, 0},
                                                    {HEATER_1_PRESSURE, 1000},
                                                    {HEATER_2_PRESSURE, 600}}));
  ASSERT_FALSE(b.if97.has_blowdown_enthalpies());
  const std::vector<double> blowdown = numbers_of_row(table_of(b), "16 Blowdown");
  EXPECT_EQ(blowdown, (std::vector<double>{0, 0, 0}));  // the flow only: 0 lb/h in both
}

TEST(CompareTable, AFailedModelsErrorStandsAboveTheOthersValues) {
  const Balances b = balances_of(sample_plant());
  const std::string error =
      "Illegal function call in module STEAM    at address 0004:0801: the expansion to "
      "extraction 3 (state 23) at 59.125004 psia from the reheater outlet at 19.35 psia, 1000 F";
  const document::BalanceDocument if97 = document::document_of(b.if97);
  const std::vector<std::string> lines = compare_table_lines({nullptr, error}, {&if97, {}});
  // The error, broken at blanks into lines of 80 columns at most.
  std::string joined;
  std::size_t k = 1;
  for (; k < lines.size() && !lines[k].empty(); ++k) {
    EXPECT_LE(lines[k].size(), 80u);
    if (k > 1) joined += ' ';
    joined += lines[k].substr(k == 1 ? 0 : 2);
  }
  EXPECT_GT(k, 2u);
  EXPECT_EQ(joined, "fits failed: " + error);
  // Only the IF97 column has values.
  const std::vector<double> heat_rate = numbers_of_row(lines, "Gross heat rate, Btu/kWh");
  ASSERT_EQ(heat_rate.size(), 1u);
  EXPECT_NEAR(heat_rate[0], b.if97.gross_heat_rate, 0.05);
  EXPECT_EQ(numbers_of_row(lines, "25 Exhaust").size(), 2u);
  EXPECT_EQ(states_by_table(lines).size(), 3u);
}

TEST(CompareTable, FitsInto80Columns) {
  const Balances b = balances_of(sample_plant_with({{MAIN_STEAM_FLOW, 9.9e6f}}));
  for (const std::string& line : table_of(b)) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace heatbal
