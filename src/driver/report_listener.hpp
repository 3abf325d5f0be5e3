#pragma once
// Told of every results report the interactive dialogue shows, so that a front-end can follow
// the work (for instance by redrawing a diagram) without the dialogue knowing what it does.

#include "heatbal/plant_model.hpp"

namespace heatbal {

class ReportListener {
 public:
  virtual ~ReportListener() = default;
  // Called after the report of `plant` is on the screen: the calculation's report, each pass
  // page of the optimizer and its final report.
  virtual void report_shown(const PlantModel& plant) = 0;
  // Called instead of report_shown for the optimizer's final report, with the balance the
  // search started from.
  virtual void optimized_report_shown(const PlantModel& start, const PlantModel& final) {
    (void)start;
    report_shown(final);
  }
};

}  // namespace heatbal
