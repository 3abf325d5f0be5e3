#pragma once
// The sample plant file, read as the program reads it, calculated and searched; shared by the
// tests of the search and of its pages on the screen.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal::testing_support {

// Field numbers of the heater pressures, the reheat flag and the temperature limit.
inline constexpr int HEATER_PRESSURE_FIELD[] = {0, 11, 13, 15, 17};
inline constexpr int REHEAT_FIELD = 19;
inline constexpr int TEMP_LIMIT_FIELD = 20;

// The field values of the sample plant file, as the form reads them back.
inline std::array<float, MAX_FIELDS + 1> sample_fields() {
  std::ifstream file(HEATBAL_SOURCE_DIR "/hb.scr", std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return read_screen_form(bytes.str()).field_value;
}

// Records what the search reports.
struct SearchLog : OptimizerObserver {
  void on_trial(const OptimizerTrial& trial) override {
    trials.push_back(trial);
    trials.back().balance = nullptr;
  }
  void on_pass(const OptimizerPass& pass) override {
    passes.push_back(pass);
    kept_balances.push_back(*pass.kept_balance);
    passes.back().kept_balance = nullptr;
  }
  std::vector<OptimizerTrial> trials;
  std::vector<OptimizerPass> passes;
  std::vector<PlantModel> kept_balances;
};

// The sample plant calculated as the program does before it offers the search.
class SampleSearch : public ::testing::Test {
 protected:
  void calculate() {
    load_plant_inputs(fields_, plant_);
    run_heat_balance(plant_, context_);
  }
  void set_heater_pressures(float p1, float p2, float p3, float p4) {
    const float pressures[] = {p1, p2, p3, p4};
    for (int k = 1; k <= 4; ++k) fields_[HEATER_PRESSURE_FIELD[k]] = pressures[k - 1];
  }
  // One search from the plant as it stands.
  const OptimizerResult& search() {
    log_ = SearchLog{};
    result_ = optimize_extraction_pressures(plant_, context_, &log_);
    return result_;
  }

  std::array<float, MAX_FIELDS + 1> fields_ = sample_fields();
  CalculationContext context_;
  PlantModel plant_;
  OptimizerResult result_;
  SearchLog log_;
};

}  // namespace heatbal::testing_support
