#pragma once
// The optimizer's search as a chart: the heat rate of every balance it calculated, in order
// (rejected trials as open points, the kept ones joined from the starting balance, a trial that
// could not be calculated as a cross on the top edge, pass boundaries as rules), and below it
// the four heater pressures at the start and at the end of each pass.
//
//   heatbal::chart::SearchRecorder recorder(plant);
//   heatbal::optimize_extraction_pressures(plant, context, &recorder);
//   heatbal::chart::Chart chart = heatbal::chart::search_chart(recorder.record(), "hb.scr");

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "heatbal/chart/chart.hpp"
#include "heatbal/chart/cycle_charts.hpp"
#include "heatbal/optimizer.hpp"

namespace heatbal {
struct If97Balance;
}

namespace heatbal::chart {

// One trial balance of the search.
struct SearchTrial {
  int pass = 0;
  int heater = 0;
  float pressure = 0;              // the heater's trial pressure, psia
  std::optional<float> heat_rate;  // Btu/kWh; none for a trial that could not be calculated
  bool improved = false;           // kept: lower than the heat rate it was compared with
};

// The end of a pass: the heat rate and heater pressures the search keeps.
struct SearchPassEnd {
  int pass = 0;
  int trials = 0;  // trials calculated up to the end of this pass
  float heat_rate = 0;
  std::array<float, HEATER_COUNT + 1> heater_pressure{};  // entries 1..4, psia
};

struct SearchRecord {
  float start_heat_rate = 0;
  std::array<float, HEATER_COUNT + 1> start_pressure{};  // entries 1..4, psia; 0: no heater
  std::vector<SearchTrial> trials;
  std::vector<SearchPassEnd> passes;
};

// Records a search as the optimizer reports it, from the calculated plant it starts from.
class SearchRecorder : public OptimizerObserver {
 public:
  explicit SearchRecorder(const PlantModel& start);
  void on_trial(const OptimizerTrial& trial) override;
  void on_pass(const OptimizerPass& pass) override;
  const SearchRecord& record() const { return record_; }

 private:
  SearchRecord record_;
};

// The same for a search with IF97 balances; the chart shows its values rounded to float.
class If97SearchRecorder : public BasicOptimizerObserver<If97Balance> {
 public:
  explicit If97SearchRecorder(const If97Balance& start);
  void on_trial(const BasicOptimizerTrial<If97Balance>& trial) override;
  void on_pass(const BasicOptimizerPass<If97Balance>& pass) override;
  const SearchRecord& record() const { return record_; }

 private:
  SearchRecord record_;
};

// The search chart; heat rates in Btu/kWh or kJ/kWh, pressures in psia or bar.
Chart search_chart(const SearchRecord& record, const std::string& plant_name,
                   ChartUnits units = ChartUnits::us);

}  // namespace heatbal::chart
