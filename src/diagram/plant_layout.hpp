#pragma once
// The arrangement of any regenerative plant of 0 to 10 heaters on the page, in the classic
// way: the boiler (with its reheater) on the left, the turbine across the top (one casing, or
// a high-pressure casing and an IP/LP casing either side of the reheat) driving the generator,
// the condenser at the right under the exhaust, and the feedwater train back along the bottom
// from the lowest-pressure heater to the highest. Each heater stands under its extraction
// point; drains run on lanes below the train (cascading to the next heater, pumped forward into
// the feedwater, or to the condenser), the blowdown below them. Pure geometry and the values
// each label shows; no text is measured here.

#include <optional>
#include <string>
#include <vector>

#include "diagram/cycle_plan.hpp"
#include "diagram/state_labels.hpp"
#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/plant/plant_description.hpp"

namespace heatbal::diagram {

struct PlantHeaterShape {
  int number = 0;  // 1-based, heater order
  std::string name;
  drawing::Box shell;                  // a closed heater's shell, an open heater's storage tank
  std::optional<drawing::Box> column;  // an open heater's deaerating column
  bool open = false;
  bool in_service = true;
  std::optional<double> ttd;  // F
  std::optional<double> dca;  // F
};

struct PumpShape {
  drawing::Point center;
  std::string name;  // "condensate pump", "feed pump", "heater 2 drain pump", ...
};

// A turbine section between two points of a casing, with its share of the generator output.
struct PlantSection {
  std::size_t casing = 0;
  double from_x = 0;
  double to_x = 0;
  double power = 0;  // kW
  std::string key;
  std::string name;  // the expansion's, "turbine inlet to extraction 1"
};

struct PlantLayout {
  // The page, boiler, reheater, valve, generator, condenser, flash tank, pipes, label sites,
  // junctions and footer; its classic-only members stay empty.
  CyclePlan frame;
  std::vector<TurbineCasing> casings;  // first the high-pressure one
  std::vector<std::string> casing_names;
  std::vector<std::vector<double>> section_boundaries;  // per casing
  std::vector<PlantSection> sections;
  std::vector<PlantHeaterShape> heaters;
  std::vector<PumpShape> pumps;
  // Parallel to frame.sites: the values each label shows, in US customary units.
  std::vector<std::vector<StateValueLine>> site_values;
  // The end of each leak-off line whose heater is out of service (the steam leaves the cycle).
  std::vector<drawing::Point> lost_leakoff_ends;
};

// Values of a plant balance in the diagram's US customary units: SI balances are converted.
double us_value(Quantity quantity, double value, plant::UnitSystem units);

// `train_extra_width` widens the heater train by that much, shared out among its gaps (room
// for text grown to print legibly on a small sheet).
PlantLayout plan_plant(const plant::PlantDescription& plant, const plant::PlantBalance& balance,
                       double train_extra_width = 0);

}  // namespace heatbal::diagram
