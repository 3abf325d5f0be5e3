#pragma once
// --sweep-chart OUT: the chart of a sweep, drawn from what the study kept of its rows
// (app/sweep_chart_cases.hpp) after the last one and written whole or not at all. Whatever can
// be checked beforehand (the fonts, that OUT's folder takes a new file) is checked before the
// first row.

#include <optional>
#include <string>

#include "app/chart_files.hpp"
#include "app/sweep_chart_cases.hpp"
#include "drawing/paper.hpp"
#include "heatbal/chart/sweep_chart.hpp"

namespace heatbal {

using app::sweep_chart_input;
using app::SweepChartCases;

class SweepChartFile {
 public:
  // The plant's name on the chart is the screen file's name.
  SweepChartFile(std::string file, std::string_view screen_file, chart::ChartUnits units,
                 std::optional<drawing::PaperSize> page = std::nullopt);

  // Finds the fonts and checks that the file's folder takes a new file. Throws ChartFileError
  // (its message escaped, ready to be shown).
  void check() const;

  // Draws the chart of the input (its plant name and units set here) and writes the file.
  // Throws ChartFileError naming the file (its message escaped, ready to be shown); the file
  // is then as it was.
  void write(chart::SweepChartInput input) const;

 private:
  std::string file_;
  std::string plant_name_;
  chart::ChartUnits units_;
  std::optional<drawing::PaperSize> page_;
};

}  // namespace heatbal
