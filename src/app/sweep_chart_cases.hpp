#pragma once
// What the chart of a sweep (--sweep-chart OUT) shows, kept from the study's rows as they go
// by: the heat rate and generator output of each calculated case, the error of a failed one,
// and the swept fields with the values their cases take.

#include <vector>

#include "heatbal/chart/sweep_chart.hpp"
#include "study/row_sinks.hpp"
#include "study/sweep_cases.hpp"

namespace heatbal::app {

// Keeps of every row what the chart shows, of a case of any property model (a plant file's heat
// rate in Btu/kWh, whatever its units).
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

}  // namespace heatbal::app
