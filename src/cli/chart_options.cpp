/*
 * Binds three output files to fields of `files`, which must outlive the parse because the parser
 * writes through references to them; chart_file_problem judges each name during the parse.
 */
#include "cli/chart_options.hpp"

#include <CLI/CLI.hpp>

namespace heatbal {

void add_chart_options(CLI::App& app, ChartFiles& files, CLI::Option* optimize) {
  const auto check = [](const std::string& file) { return chart_file_problem(file); };
  app.add_option("--ts-chart", files.ts_chart,
                 "Draw the cycle on the temperature-entropy chart into OUT (.svg, .pdf, .png)")
      ->option_text("OUT")
      ->check(check, "OUT");
  app.add_option("--hs-chart", files.hs_chart,
                 "Draw the expansion on the enthalpy-entropy chart into OUT (.svg, .pdf, .png)")
      ->option_text("OUT")
      ->check(check, "OUT");
  // Without --optimize there are no trials to draw, so needs() makes the parser refuse this option
  // on its own.
  app.add_option("--search-chart", files.search_chart,
                 "Draw the optimizer's search, every trial's heat rate and the heater pressures, "
                 "into OUT (.svg, .pdf, .png)")
      ->option_text("OUT")
      ->check(check, "OUT")
      ->needs(optimize);
}

}  // namespace heatbal
