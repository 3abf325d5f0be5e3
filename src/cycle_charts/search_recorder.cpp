#include "heatbal/chart/search_chart.hpp"

namespace heatbal::chart {

SearchRecorder::SearchRecorder(const PlantModel& start) {
  record_.start_heat_rate = start.gross_heat_rate;
  for (int k = 1; k <= HEATER_COUNT; ++k) record_.start_pressure[k] = start.state_pressure[k];
}

void SearchRecorder::on_trial(const OptimizerTrial& trial) {
  SearchTrial recorded;
  recorded.pass = trial.pass;
  recorded.heater = trial.heater;
  recorded.pressure = trial.pressure;
  recorded.heat_rate = trial.heat_rate;
  recorded.improved = trial.improved;
  record_.trials.push_back(recorded);
}

void SearchRecorder::on_pass(const OptimizerPass& pass) {
  SearchPassEnd end;
  end.pass = pass.number;
  end.trials = static_cast<int>(record_.trials.size());
  end.heat_rate = pass.heat_rate;
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    end.heater_pressure[k] = pass.kept_balance->state_pressure[k];
  }
  record_.passes.push_back(end);
}

}  // namespace heatbal::chart
