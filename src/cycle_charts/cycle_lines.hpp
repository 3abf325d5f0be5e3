#pragma once
// The lines of the cycle between its placed states, in US units.

#include <string>
#include <vector>

#include "cycle_charts/cycle_states.hpp"

namespace heatbal::chart {

struct CycleLine {
  std::string name;  // "feedwater", "boiler", "throttle", "expansion.1", "reheat",
                     // "expansion.2", "condenser"
  std::vector<SteamPoint> points;
};

// The expansion: the pressure drop from the boiler outlet (17) to the turbine inlet (20), each
// turbine line from its inlet through its extraction points to its last state (without reheat
// one line from 20 to the exhaust 25), and with reheat the heating of the steam of extraction
// point 2 along the hot reheat's isobar. A line whose states are not all placed is left out.
std::vector<CycleLine> expansion_lines(const PlacedCycle& cycle, const BalanceStates& balance);

// The whole cycle: the expansion lines, and the feedwater heated along the saturated-liquid line
// from the condensate (11) through each heater's outlet to the feedwater (15), its heating in
// the boiler along the boiler pressure's isobar to the main steam (17), and the exhaust (25)
// condensing along the condenser pressure's isobar back to the condensate.
std::vector<CycleLine> whole_cycle_lines(const PlacedCycle& cycle, const BalanceStates& balance);

}  // namespace heatbal::chart
