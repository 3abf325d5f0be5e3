// The general cycle's errors, each naming the plant file key at fault, and its plausibility
// warnings.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "heatbal/plant/plant_cycle.hpp"
#include "plant_cycle/example_plants.hpp"

namespace heatbal::plant {
namespace {

using plant_testing::ideal_reheat_regenerative;
using plant_testing::seven_heaters;

// One fault put into the seven-heater unit and the error expected for it. The key counts heaters
// from 1 while the vector counts from 0, so a change to heaters[6] is reported as heater.7.
struct ErrorCase {
  const char* name;
  std::function<void(PlantDescription&)> change;
  const char* key;
  // A part of what() that must appear; an empty string is found in any message, so such a case
  // checks the key alone.
  const char* message_part;
};

TEST(PlantCycleErrors, NameTheKeyAtFault) {
  const ErrorCase cases[] = {
      {"TTD leaving the feedwater above the extraction steam",
       [](PlantDescription& p) { p.heaters[6].ttd = -60; }, "heater.7.ttd",
       "at or above the extraction steam's temperature"},
      {"drain hotter than the shell's saturation",
       [](PlantDescription& p) { p.heaters[4].dca = 60; }, "heater.5.dca",
       "hotter than the shell's saturation temperature"},
      {"a drain pumped forward without pumps", [](PlantDescription& p) { p.pumps.reset(); },
       "heater.6.drains", "needs pumps"},
      {"reheat after a heater out of service",
       [](PlantDescription& p) { p.heaters[1].in_service = false; }, "reheat.after_heater",
       "no such heater in service"},
      {"reheat after a heater that does not exist",
       [](PlantDescription& p) { p.reheat->after_heater = 9; }, "reheat.after_heater", ""},
      {"an extraction between the cold and the hot reheat pressure",
       [](PlantDescription& p) { p.reheat->pressure_ratio = 0.4; }, "heater.3.pressure",
       "between the cold and the hot reheat pressure"},
      {"blowdown without a drum",
       [](PlantDescription& p) {
         // 3300 psia lies above water's critical pressure of about 3200 psia, where steam and
         // liquid no longer separate in a drum, while the example's blowdown of 0.005 stays set.
         // The feed pressure goes up too, since 2900 would be below the boiler's.
         p.boiler.pressure = 3300;
         p.pumps->feed_pressure = 3600;
       },
       "boiler.blowdown", "needs a drum"},
      {"a heater above the critical pressure",
       [](PlantDescription& p) {
         p.boiler.pressure = 4000;
         // Blowdown at this boiler pressure is a fault of its own, as in the case above; zero
         // leaves the heater's 3300 psia as the one under test.
         p.boiler.blowdown = 0;
         p.pumps->feed_pressure = 4300;
         p.heaters[0].pressure = 3300;
       },
       "heater.1.pressure", "critical pressure"},
      {"main steam beyond IF97", [](PlantDescription& p) { p.boiler.temperature = 1600; },
       "boiler.temperature", "above the range"},
      {"no generator", [](PlantDescription& p) { p.generator.efficiency = 0; },
       "generator.efficiency", "division by zero"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so that one case's fault does not carry over into the next.
    PlantDescription plant = seven_heaters();
    c.change(plant);
    CalculationContext context;
    try {
      calculate_plant(plant, context);
      // Reached only when the calculation returns normally. It records the failure without leaving
      // the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const PlantCycleError& error) {
      EXPECT_EQ(error.key(), c.key) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos) << error.what();
    }
  }
}

// The warnings a plant balance gives, by a word of each.
struct WarningCase {
  const char* name;
  std::function<PlantDescription()> plant;
  const char* warning_part;  // null: no warning
};

// The two unchanged examples must give no warning at all; each other case needs one warning
// holding its text and may give more.
TEST(PlantCycleWarnings, TellWhatNoSoundPlantDoes) {
  const WarningCase cases[] = {
      {"the seven-heater example", [] { return seven_heaters(); }, nullptr},
      {"the textbook cycle", [] { return ideal_reheat_regenerative(); }, nullptr},
      {"a negative TTD",
       [] {
         PlantDescription p = seven_heaters();
         // Small enough to warn and still give a balance, unlike the TTD of -60 in the error
         // cases.
         p.heaters[0].ttd = -3;
         return p;
       },
       "HP heater 1: the TTD is -3 F"},
      {"a negative DCA",
       [] {
         PlantDescription p = seven_heaters();
         p.heaters[2].dca = -2;
         return p;
       },
       "HP heater 3: the DCA is -2 F"},
      {"a wet exhaust",
       [] {
         PlantDescription p = seven_heaters();
         p.reheat.reset();
         // Cooler main steam, 850 F instead of 1000 F, starts with less entropy, and without
         // reheat the expansion ends further into the wet region.
         p.boiler.temperature = 850;
         return p;
       },
       "the exhaust is wet"},
      {"a heater that takes no steam",
       [] {
         PlantDescription p = seven_heaters();
         // A hundred times the example's 0.0008. The expected text ends in the minus sign, so it
         // matches a negative extraction flow of any size.
         p.heaters[3].leak_off = 0.08;  // the deaerator heated by leak-off alone
         return p;
       },
       "deaerator: the extraction flow is -"},
  };
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.name);
    CalculationContext context;
    const PlantBalance balance = calculate_plant(c.plant(), context);
    if (!c.warning_part) {
      // The message is evaluated only when the check fails, so front() is not called on an empty
      // list.
      EXPECT_TRUE(balance.warnings.empty()) << balance.warnings.front();
      continue;
    }
    bool found = false;
    for (const std::string& warning : balance.warnings)
      found = found || warning.find(c.warning_part) != std::string::npos;
    EXPECT_TRUE(found) << (balance.warnings.empty() ? "no warning" : balance.warnings.front());
  }
}

}  // namespace
}  // namespace heatbal::plant
