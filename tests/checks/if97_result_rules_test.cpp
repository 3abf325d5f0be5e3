// The result rules over balances computed with IF97 properties: the same rules and texts as for
// the fits, heater 3's energy balance with IF97's own saturated vapour at its shell.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../if97/plant_fields.hpp"
#include "checks/plausibility_rules.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal {
namespace {

using if97_testing::sample_plant_with;

std::vector<std::string> texts_of(const std::vector<PlausibilityWarning>& warnings) {
  std::vector<std::string> texts;
  for (const PlausibilityWarning& warning : warnings) texts.push_back(warning.text);
  return texts;
}

TEST(If97ResultRules, WarnWhereTheIf97BalanceCannotBeSound) {
  struct Case {
    const char* name;
    if97_testing::Fields fields;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Every heater's energy balance closes, heater 3's with its flash steam included.
      {"sample plant", sample_plant_with({}), {}},
      {"no reheat", sample_plant_with({{REHEAT, 0}}), {}},
      {"heater 2 below heater 3",
       sample_plant_with({{HEATER_2_PRESSURE, 20}}),
       {"extraction flow to heater 2 (state 2) is -32708.227 lb/h; expected more than 0",
        "power of the section to extraction 3 (state 23) is -21024.555 kW; expected more than 0"}},
      {"heater 2 next to heater 1",
       sample_plant_with({{HEATER_2_PRESSURE, 379}}),
       {"extraction flow to heater 1 (state 1) is -404.59924 lb/h; expected more than 0"}},
  };
  for (const Case& c : cases) {
    const If97Balance balance = run_heat_balance_if97(c.fields);
    EXPECT_EQ(texts_of(check_balance_result(balance)), c.expected) << c.name;
  }
}

TEST(If97ResultRules, ASpoiledBalanceIsCaughtByTheRuleItBreaks) {
  const If97Balance sound = run_heat_balance_if97(sample_plant_with({}));
  If97Balance spoiled = sound;
  spoiled.state_enthalpy[3] += 5;  // heater 3 gets hotter steam than its balance holds
  const std::vector<PlausibilityWarning> warnings = check_balance_result(spoiled);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].state, 3);
  EXPECT_EQ(warnings[0].text.rfind("energy balance of heater 3 (state 3) is off by ", 0), 0u)
      << warnings[0].text;

  spoiled = sound;
  spoiled.state_quality[25] = 1.5;
  EXPECT_EQ(
      texts_of(check_balance_result(spoiled)),
      std::vector<std::string>{"steam quality at the exhaust (state 25) is 1.5; expected 0 to 1"});

  spoiled = sound;
  spoiled.gross_heat_rate = 3000;
  EXPECT_EQ(texts_of(check_balance_result(spoiled)),
            std::vector<std::string>{"gross heat rate is 3000 Btu/kWh; expected more than 3413 "
                                     "Btu/kWh (the heat of one kWh)"});
}

}  // namespace
}  // namespace heatbal
