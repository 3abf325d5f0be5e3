#pragma once
// The charts of a batch run as files: the files --ts-chart, --hs-chart and --search-chart ask
// for, and drawing them into the run's outputs.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/paper.hpp"
#include "heatbal/chart/cycle_charts.hpp"
#include "heatbal/chart/search_chart.hpp"
#include "heatbal/document/balance_document.hpp"
#include "heatbal/document/pass_documents.hpp"

namespace heatbal {

namespace app {
struct OutputFiles;
}

// The chart files asked for; an empty name asks for none.
struct ChartFiles {
  std::string ts_chart;
  std::string hs_chart;
  std::string search_chart;
  chart::ChartUnits units = chart::ChartUnits::us;
  std::optional<drawing::PaperSize> page;  // --page; none: each chart's own size

  bool any() const { return !ts_chart.empty() || !hs_chart.empty() || !search_chart.empty(); }
};

// Why a chart cannot be written to `file`: its type follows its extension (.svg, .pdf or
// .png), as for --diagram. Empty when it can.
std::string chart_file_problem(const std::string& file);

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

  // The recorder of the search for its chart, from the document of the calculated plant
  // `start`, to hand the optimizer's passes (document/pass_documents.hpp); null when no search
  // chart is asked for.
  document::PassObserver* search_recorder(const document::BalanceDocument& start);

  // Draws every chart asked for, of the balance the report ends with (the fits', the IF97 one
  // or both side by side, the fits' first; at least one) and of the recorded search, into the
  // run's outputs, which are written once the whole run has succeeded. Throws ChartFileError
  // when a chart cannot be drawn.
  void draw(std::vector<document::BalanceDocument> balances, app::OutputFiles& outputs) const;

 private:
  ChartFiles files_;
  std::string plant_name_;
  std::optional<chart::SearchRecorder> recorder_;
};

}  // namespace heatbal
