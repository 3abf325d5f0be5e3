/*
 * Copies a running optimizer search into the single-precision record that the search chart draws.
 * Both recorders feed the same three templates, one each for the start, a trial and a pass, and
 * the classic one first wraps its tables in a small view with the names those templates read. The
 * start is recorded on construction; trials and passes are then appended in the order of the
 * calls, so a pass must be reported after its own trials. For an SI plant each entry is stored
 * first and then converted in place.
 */
#include "heatbal/chart/search_chart.hpp"
#include "heatbal/document/state_catalogue.hpp"
#include "heatbal/if97/us_units.hpp"
#include "heatbal/plant/plant_optimizer.hpp"
#include "heatbal/unit_factors.hpp"

namespace heatbal::chart {

namespace {

// Heaters 1..N of a balance: the classic tables hold four, a plant file's as many as it has.
template <typename Balance>
int heaters_of(const Balance& balance) {
  // Entry 0 is unused, so a table of five entries means four heaters.
  return static_cast<int>(balance.state_pressure.size()) - 1;
}
// A classic document's tables as the search reports read them: four heaters.
struct ClassicStart {
  // Holds a reference to the document's pressure table, so it must not outlive the document.
  double gross_heat_rate;
  const document::ClassicTables::Table& state_pressure;
};
ClassicStart classic_start(const document::BalanceDocument& document) {
  // The document has to hold classic tables; this is not checked here.
  const document::ClassicTables& tables = *document.classic;
  return {tables.gross_heat_rate, tables.pressure};
}
// Being no template, this overload is preferred for a ClassicStart, so its table's size is not
// consulted.
int heaters_of(const ClassicStart&) {
  return HEATER_COUNT;
}

// Every search reports the same things, each in its balance's precision.
template <typename Balance>
void record_start(SearchRecord& record, const Balance& start) {
  record.start_heat_rate = static_cast<float>(start.gross_heat_rate);
  // One entry more than there are heaters, so that index k is heater k; entry 0 stays 0.
  record.start_pressure.assign(static_cast<std::size_t>(heaters_of(start)) + 1, 0.0f);
  for (int k = 1; k <= heaters_of(start); ++k) {
    record.start_pressure[k] = static_cast<float>(start.state_pressure[k]);
  }
}

template <typename Trial>
void record_trial(SearchRecord& record, const Trial& trial) {
  SearchTrial recorded;
  recorded.pass = trial.pass;
  recorded.heater = trial.heater;
  recorded.pressure = static_cast<float>(trial.pressure);
  // A trial without a heat rate leaves the field empty, and the chart marks it as one that could
  // not be calculated.
  if (trial.heat_rate) recorded.heat_rate = static_cast<float>(*trial.heat_rate);
  recorded.improved = trial.improved;
  record.trials.push_back(recorded);
}

template <typename Pass>
void record_pass(SearchRecord& record, const Pass& pass) {
  SearchPassEnd end;
  end.pass = pass.number;
  // A running total over all passes, not this pass's own count: two passes of 8 trials store 8 and
  // 16, and the chart starts the second pass at trial 9.
  end.trials = static_cast<int>(record.trials.size());
  end.heat_rate = static_cast<float>(pass.heat_rate);
  const int heaters = heaters_of(*pass.kept_balance);
  end.heater_pressure.assign(static_cast<std::size_t>(heaters) + 1, 0.0f);
  for (int k = 1; k <= heaters; ++k) {
    end.heater_pressure[k] = static_cast<float>(pass.kept_balance->state_pressure[k]);
  }
  record.passes.push_back(end);
}

}  // namespace

SearchRecorder::SearchRecorder(const document::BalanceDocument& start) {
  record_start(record_, classic_start(start));
}

void SearchRecorder::on_trial(const document::TrialPoint& trial) {
  record_trial(record_, trial);
}

void SearchRecorder::on_pass(int number, double heat_rate, const document::BalanceDocument& kept) {
  const ClassicStart tables = classic_start(kept);
  // Gives the classic arguments the member names record_pass reads. The pointer to the local view
  // is enough, as record_pass copies the values before it returns.
  struct {
    int number;
    double heat_rate;
    const ClassicStart* kept_balance;
  } pass{number, heat_rate, &tables};
  record_pass(record_, pass);
}

// The record holds psia and Btu/kWh, as the chart takes them; an SI plant's bar and kJ/kWh are
// converted.
namespace {
constexpr double BAR_PER_MPA = 10;
// Goes by way of MPa: 10 bar is 1 MPa, about 145 psia.
float psia_from_bar(float bar) {
  return static_cast<float>(if97::psia_from_mpa(double(bar) / BAR_PER_MPA));
}
float btu_from_kj(float kj_per_kwh) {
  return static_cast<float>(double(kj_per_kwh) / unit_factors::KJ_PER_BTU);
}
// A zero stays zero, which matters because the chart leaves out a heater whose starting pressure
// is 0.
void convert_pressures(std::vector<float>& pressures) {
  for (float& pressure : pressures) pressure = psia_from_bar(pressure);
}
}  // namespace

// The unit system is read once from the start and applied to every later trial and pass.
PlantSearchRecorder::PlantSearchRecorder(const plant::PlantSearchBalance& start)
    : si_(start.plant.units == plant::UnitSystem::si) {
  record_start(record_, start);
  if (!si_) return;
  record_.start_heat_rate = btu_from_kj(record_.start_heat_rate);
  convert_pressures(record_.start_pressure);
}

void PlantSearchRecorder::on_trial(const BasicOptimizerTrial<plant::PlantSearchBalance>& trial) {
  record_trial(record_, trial);
  if (!si_) return;
  // The entry record_trial has just appended; converting it more than once would spoil it.
  SearchTrial& recorded = record_.trials.back();
  recorded.pressure = psia_from_bar(recorded.pressure);
  if (recorded.heat_rate) recorded.heat_rate = btu_from_kj(*recorded.heat_rate);
}

void PlantSearchRecorder::on_pass(const BasicOptimizerPass<plant::PlantSearchBalance>& pass) {
  record_pass(record_, pass);
  if (!si_) return;
  SearchPassEnd& end = record_.passes.back();
  end.heat_rate = btu_from_kj(end.heat_rate);
  convert_pressures(end.heater_pressure);
}

}  // namespace heatbal::chart
