#pragma once
// The balance of a plant file, calculated by the general cycle with IAPWS-IF97, with the
// program's report, JSON document and diagram of it (its charts: core_pictures.hpp); and the
// optimizer's search over its heater pressures.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/plant_optimize.hpp"
#include "core_plant.hpp"
#include "diagram/diagram_input.hpp"
#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/plant/plant_description.hpp"

namespace heatbal::python {

struct CorePlantBalance {
  std::shared_ptr<const CorePlant> plant;
  // The plant at this balance's heater pressures (the file's own, or those a search kept).
  plant::PlantDescription description;
  plant::PlantBalance balance;
  std::optional<int> pass;  // the optimizer pass whose kept balance this is
  // The search's result, which the diagram of its final balance is stamped with.
  std::optional<diagram::OptimizedStamp> optimized;

  // The report --report FILE.toml prints, as lines (for a pass, its page with "Pass #N").
  std::vector<std::string> report_lines() const;
  // The document --report FILE.toml --json prints.
  std::string json_text() const;
  // The diagram --report FILE.toml --diagram OUT.FORMAT --units UNITS writes: format svg, pdf or
  // png, units us or si. Throws CoreFailure.
  std::string diagram(const std::string& format, const std::string& units) const;
};

// The plant file's balance. Throws CoreFailure (cycle: the message names the key at fault and
// its place in the file, as the command line does). Runs without the interpreter's lock.
CorePlantBalance calculate_plant_file(std::shared_ptr<const CorePlant> plant);

// The end of one pass of a plant file's search, as the callback receives it: the gross heat
// rate in the plant's units.
struct CorePlantPass {
  int number = 0;
  double heat_rate = 0;
  CorePlantBalance balance;
};

using PlantPassCallback = std::function<void(const CorePlantPass&)>;

struct CorePlantOptimization {
  CorePlantBalance first;
  CorePlantBalance final;
  int passes = 0;
  bool settled = false;
  std::vector<double> pass_heat_rate;
  std::vector<CorePlantBalance> pass_balances;  // the kept balance of each pass
  // The warnings of the first balance, then those only the final one has, as the command line
  // prints them.
  std::vector<std::string> warnings;
  PlantOptimizeRun run;

  // The pages --report FILE.toml --optimize prints, as lines (a form feed line before each).
  std::vector<std::string> report_lines() const;
  // The document --report FILE.toml --optimize --json prints.
  std::string json_text() const;
  // The chart --optimize --search-chart OUT.FORMAT writes: every trial's heat rate and the
  // heater pressures, in the plant's units. Throws CoreFailure.
  std::string search_chart(const std::string& format) const;
};

// The search over the plant file's heater pressures, as --optimize runs it; `on_pass` (if
// set) is called after each pass on the calculating thread. Throws CoreFailure, and whatever
// `on_pass` throws.
CorePlantOptimization optimize_plant_file(std::shared_ptr<const CorePlant> plant,
                                          const PlantPassCallback& on_pass);

}  // namespace heatbal::python
