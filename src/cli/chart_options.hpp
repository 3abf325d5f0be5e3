#pragma once
// The chart options of the command line.

#include "app/chart_files.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace heatbal {

// Adds --ts-chart OUT, --hs-chart OUT and --search-chart OUT (which needs `optimize`, the
// --optimize flag) to the command line. OUT's type follows its extension, as for --diagram.
void add_chart_options(CLI::App& app, ChartFiles& files, CLI::Option* optimize);

}  // namespace heatbal
