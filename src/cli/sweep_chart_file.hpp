#pragma once
// --sweep-chart OUT: the chart of a sweep, drawn from the study's rows after the last one and
// written whole or not at all. Whatever can be checked beforehand (the fonts, that OUT's folder
// takes a new file) is checked before the first row.

#include <optional>
#include <string>
#include <vector>

#include "app/chart_files.hpp"
#include "drawing/paper.hpp"
#include "heatbal/chart/sweep_chart.hpp"
#include "study/row_sinks.hpp"
#include "study/sweep_cases.hpp"

namespace heatbal {

// Keeps of every row what the chart shows: the heat rate and generator output of a calculated
// case (of either property model), the error of a failed one.
class SweepChartCases : public RowSink {
 public:
  void take(StudyRow&& row) override;
  const std::vector<chart::SweepCase>& cases() const { return cases_; }

 private:
  std::vector<chart::SweepCase> cases_;
};

// The chart's input: the swept fields with the values their cases take, and the cases.
chart::SweepChartInput sweep_chart_input(const std::vector<SweepRange>& sweeps,
                                         std::vector<chart::SweepCase> cases);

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
