#pragma once
// The balance of a plant file, calculated by the general cycle with IAPWS-IF97, with the
// program's report and JSON document of it.

#include <memory>
#include <string>
#include <vector>

#include "core_plant.hpp"
#include "heatbal/plant/plant_balance.hpp"

namespace heatbal::python {

struct CorePlantBalance {
  std::shared_ptr<const CorePlant> plant;
  plant::PlantBalance balance;

  // The report --report FILE.toml prints, as lines.
  std::vector<std::string> report_lines() const;
  // The document --report FILE.toml --json prints.
  std::string json_text() const;
};

// The plant file's balance. Throws CoreFailure (cycle: the message names the key at fault and
// its place in the file, as the command line does). Runs without the interpreter's lock.
CorePlantBalance calculate_plant_file(std::shared_ptr<const CorePlant> plant);

}  // namespace heatbal::python
