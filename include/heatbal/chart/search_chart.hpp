#pragma once
// The optimizer's search as a chart: the heat rate of every balance it calculated, in order
// (rejected trials as open points, the kept ones joined from the starting balance, a trial that
// could not be calculated as a cross on the top edge, pass boundaries as rules), and below it
// the heater pressures (any number of heaters, up to 10) at the start and at the end of each
// pass.
//
//   heatbal::chart::SearchRecorder recorder(heatbal::document::document_of(plant));
//   heatbal::document::PassDocuments<heatbal::PlantModel> passes({&recorder});
//   heatbal::optimize_extraction_pressures(plant, context, &passes);
//   heatbal::chart::Chart chart = heatbal::chart::search_chart(recorder.record(), "hb.scr");

#include <optional>
#include <string>
#include <vector>

#include "heatbal/chart/chart.hpp"
#include "heatbal/chart/cycle_charts.hpp"
#include "heatbal/document/pass_documents.hpp"
#include "heatbal/optimizer.hpp"

namespace heatbal {
namespace plant {
struct PlantSearchBalance;
}
}  // namespace heatbal

namespace heatbal::chart {

// One trial balance of the search.
struct SearchTrial {
  int pass = 0;
  int heater = 0;
  float pressure = 0;              // the heater's trial pressure, psia | bar
  std::optional<float> heat_rate;  // Btu/kWh; none for a trial that could not be calculated
  bool improved = false;           // kept: lower than the heat rate it was compared with
};

// The end of a pass: the heat rate and heater pressures the search keeps.
struct SearchPassEnd {
  int pass = 0;
  int trials = 0;  // trials calculated up to the end of this pass
  float heat_rate = 0;
  std::vector<float> heater_pressure;  // entries 1..N, psia | bar; entry 0 unused
};

struct SearchRecord {
  float start_heat_rate = 0;
  // Entries 1..N (the classic plant: 4), psia | bar; 0: no heater; entry 0 unused.
  std::vector<float> start_pressure;
  std::vector<SearchTrial> trials;
  std::vector<SearchPassEnd> passes;
};

// Records a classic plant's search (with either property model) as its passes tell it, from
// the document of the calculated plant it starts from; the chart shows its values rounded to
// float, a fits search's bit for bit.
class SearchRecorder : public document::PassObserver {
 public:
  explicit SearchRecorder(const document::BalanceDocument& start);
  void on_trial(const document::TrialPoint& trial) override;
  void on_pass(int number, double heat_rate, const document::BalanceDocument& kept) override;
  const SearchRecord& record() const { return record_; }

 private:
  SearchRecord record_;
};

// The same for a search over a plant file's heaters, any number of them; an SI plant's values
// are recorded in psia and Btu/kWh like the others (draw its chart with ChartUnits::si).
class PlantSearchRecorder : public BasicOptimizerObserver<plant::PlantSearchBalance> {
 public:
  explicit PlantSearchRecorder(const plant::PlantSearchBalance& start);
  void on_trial(const BasicOptimizerTrial<plant::PlantSearchBalance>& trial) override;
  void on_pass(const BasicOptimizerPass<plant::PlantSearchBalance>& pass) override;
  const SearchRecord& record() const { return record_; }

 private:
  bool si_;
  SearchRecord record_;
};

// The search chart; heat rates in Btu/kWh or kJ/kWh, pressures in psia or bar.
Chart search_chart(const SearchRecord& record, const std::string& plant_name,
                   ChartUnits units = ChartUnits::us);

}  // namespace heatbal::chart
