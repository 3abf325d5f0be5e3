#pragma once
// The charts of a batch run as files: --ts-chart, --hs-chart and --search-chart on the command
// line, and drawing them into the run's outputs.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "drawing/paper.hpp"
#include "heatbal/chart/cycle_charts.hpp"
#include "heatbal/chart/search_chart.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/plant_model.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace heatbal {

struct If97Balance;
namespace app {
class RunOutputs;
}
using app::RunOutputs;

// The chart files asked for; an empty name asks for none.
struct ChartFiles {
  std::string ts_chart;
  std::string hs_chart;
  std::string search_chart;
  chart::ChartUnits units = chart::ChartUnits::us;
  std::optional<drawing::PaperSize> page;  // --page; none: each chart's own size

  bool any() const { return !ts_chart.empty() || !hs_chart.empty() || !search_chart.empty(); }
};

// Adds --ts-chart OUT, --hs-chart OUT and --search-chart OUT (which needs `optimize`, the
// --optimize flag) to the command line. OUT's type follows its extension, as for --diagram.
void add_chart_options(CLI::App& app, ChartFiles& files, CLI::Option* optimize);

// A chart that could not be drawn or written; the message names the file.
class ChartFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The charts of one run.
class ChartRun {
 public:
  // The plant's name on the charts is the screen file's name, as on the diagram.
  ChartRun(ChartFiles files, std::string_view screen_file);
  ~ChartRun();
  ChartRun(const ChartRun&) = delete;
  ChartRun& operator=(const ChartRun&) = delete;

  // The observer to hand the optimizer: it records the search from the calculated plant
  // `start` when a search chart is asked for, and tells `also` (if any) everything as well.
  OptimizerObserver* search_observer(const PlantModel& start, OptimizerObserver* also);
  // The same for a search with IF97 balances.
  BasicOptimizerObserver<If97Balance>* if97_search_observer(
      const If97Balance& start, BasicOptimizerObserver<If97Balance>* also);

  // Draws every chart asked for, of the balance the report ends with (the fits', the IF97 one
  // or both side by side; at least one) and of the recorded search, into the run's outputs,
  // which are written once the whole run has succeeded. Throws ChartFileError when a chart
  // cannot be drawn.
  void draw(const PlantModel* fits, const If97Balance* if97, RunOutputs& outputs) const;

 private:
  class Observer;
  class If97Observer;
  ChartFiles files_;
  std::string plant_name_;
  std::unique_ptr<Observer> observer_;
  std::unique_ptr<If97Observer> if97_observer_;
};

}  // namespace heatbal
