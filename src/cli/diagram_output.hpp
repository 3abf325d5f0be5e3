#pragma once
// The diagram a front-end writes itself, outside a batch run's outputs: the interactive
// program's after every report, a study's of its chosen case.

#include <string_view>

#include "app/diagram_file.hpp"
#include "heatbal/document/balance_document.hpp"

namespace heatbal {

// Draws the plant's diagram as the writer does and replaces the writer's file with it in one
// step. Throws DiagramFileError; the file is then as it was.
void write_diagram(const DiagramFileWriter& writer, const document::BalanceDocument& plant,
                   std::string_view screen_file, diagram::DiagramNotes notes = {});

}  // namespace heatbal
