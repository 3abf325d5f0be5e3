#include "heatbal/chart/search_chart.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal::chart {

namespace {

// Both searches report the same things, each in its balance's precision.
template <typename Balance>
void record_start(SearchRecord& record, const Balance& start) {
  record.start_heat_rate = static_cast<float>(start.gross_heat_rate);
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    record.start_pressure[k] = static_cast<float>(start.state_pressure[k]);
  }
}

template <typename Trial>
void record_trial(SearchRecord& record, const Trial& trial) {
  SearchTrial recorded;
  recorded.pass = trial.pass;
  recorded.heater = trial.heater;
  recorded.pressure = static_cast<float>(trial.pressure);
  if (trial.heat_rate) recorded.heat_rate = static_cast<float>(*trial.heat_rate);
  recorded.improved = trial.improved;
  record.trials.push_back(recorded);
}

template <typename Pass>
void record_pass(SearchRecord& record, const Pass& pass) {
  SearchPassEnd end;
  end.pass = pass.number;
  end.trials = static_cast<int>(record.trials.size());
  end.heat_rate = static_cast<float>(pass.heat_rate);
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    end.heater_pressure[k] = static_cast<float>(pass.kept_balance->state_pressure[k]);
  }
  record.passes.push_back(end);
}

}  // namespace

SearchRecorder::SearchRecorder(const PlantModel& start) {
  record_start(record_, start);
}

void SearchRecorder::on_trial(const OptimizerTrial& trial) {
  record_trial(record_, trial);
}

void SearchRecorder::on_pass(const OptimizerPass& pass) {
  record_pass(record_, pass);
}

If97SearchRecorder::If97SearchRecorder(const If97Balance& start) {
  record_start(record_, start);
}

void If97SearchRecorder::on_trial(const BasicOptimizerTrial<If97Balance>& trial) {
  record_trial(record_, trial);
}

void If97SearchRecorder::on_pass(const BasicOptimizerPass<If97Balance>& pass) {
  record_pass(record_, pass);
}

}  // namespace heatbal::chart
