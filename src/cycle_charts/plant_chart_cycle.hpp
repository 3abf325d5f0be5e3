#pragma once
// A plant balance's cycle as the charts draw it, in US units: its labelled states, the lines
// between them and the plant's isobars.

#include <string>
#include <vector>

#include "cycle_charts/cycle_lines.hpp"
#include "cycle_charts/steam_lines.hpp"

namespace heatbal::plant {
struct PlantBalance;
}

namespace heatbal::chart {

// Where a state belongs: the turbine's expansion (main steam to exhaust) or the water side.
enum class PlantStatePart { expansion, water };

struct PlantChartState {
  std::string stream;  // the balance's name: "extraction 3", "feedwater leaving LP heater 5"
  std::string label;   // "E3", "F5"
  PlantStatePart part;
  SteamPoint point;
};

struct PlantChartIsobar {
  std::string key;  // "main-steam", "hot-reheat", "extraction-3", "exhaust", "feed-pump", ...
  double pressure;  // psia
};

struct PlantChartCycle {
  std::vector<PlantChartState> states;
  // "throttle", "expansion.HP", "reheat", "expansion.IP-LP" (without reheat one
  // "expansion.turbine"): the expansion's lines.
  std::vector<CycleLine> expansion;
  // "feedwater" (condensate to the last heater), "boiler", "condenser".
  std::vector<CycleLine> water;
  std::vector<PlantChartIsobar> isobars;  // distinct pressures, the highest first
  bool reheat = false;
};

// The cycle of the balance. A stream the balance does not have (an out-of-service heater's)
// is left out, and so is a line through it.
PlantChartCycle plant_chart_cycle(const plant::PlantBalance& balance);

// What the labels stand for, for the chart's notes: the expansion's, and with `water` the
// water side's too.
std::string plant_state_legend(const PlantChartCycle& cycle, bool water);

}  // namespace heatbal::chart
