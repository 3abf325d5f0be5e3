#pragma once
// --optimize on a plant file: the search from the file's balance, the report page of every
// pass, and the search recorded for --search-chart.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_outcome.hpp"
#include "heatbal/chart/search_chart.hpp"
#include "heatbal/plant/plant_optimizer.hpp"

namespace heatbal {

struct PlantOptimizeRun {
  plant::PlantBalance first_balance;  // the plant at its own pressures
  plant::PlantOptimizerResult result;
  std::string pass_pages;                     // each pass's report and pass line, page by page
  std::vector<app::PassDocument> passes;      // each pass's kept balance
  std::optional<chart::SearchRecord> record;  // when asked for
};

//! Searches the plant's heater pressures; `title` heads the pass pages. Throws PlantCycleError
//! when the plant cannot be calculated at its own pressures (or the temperature limit cannot be
//! evaluated).
PlantOptimizeRun optimize_plant_file(const plant::PlantDescription& plant, std::string_view title,
                                     bool record_search);

//! The printed run: the first balance, every pass, and the final balance, each page after a page
//! separator, as for a screen file.
std::string optimized_report_text(const PlantOptimizeRun& run, std::string_view title);

}  // namespace heatbal
