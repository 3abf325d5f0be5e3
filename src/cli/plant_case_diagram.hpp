#pragma once
// The diagram of one case of a plant file's study, drawn as the single run of the case
// (`--report FILE.toml --set KEY=VALUE --diagram OUT`, with --optimize the final balance and
// the search's stamp) draws it.

#include <string>

#include "app/diagram_file.hpp"
#include "study/plant_case_calculation.hpp"

namespace heatbal {

// The diagram's bytes of a calculated case of the plant titled `title`. Throws
// DiagramFileError.
std::string plant_case_diagram(const DiagramFileWriter& writer, const PlantCaseOutcome& outcome,
                               const std::string& plant_file, const std::string& title);

}  // namespace heatbal
