// The heat balance gives the same bits in every evaluation and with or without reused results:
// every table and scalar of the plant, and the same run-time error at the same address.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "balance/sample_plant.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/run_time_error.hpp"
#include "support/evaluation_printer.hpp"

namespace heatbal {
namespace {

using sample::FieldValues;

// Every float of the plant model as bits.
std::vector<std::uint32_t> plant_bits(const PlantModel& plant) {
  std::vector<std::uint32_t> bits(sizeof(PlantModel) / 4);
  std::memcpy(bits.data(), &plant, sizeof(PlantModel));
  return bits;
}

struct Settings {
  const char* name;
  PropertyEvaluation evaluation;
  ResultReuse reuse;
};

const Settings SETTINGS[] = {
    {"fast, reused", PropertyEvaluation::fast, ResultReuse::on},
    {"fast", PropertyEvaluation::fast, ResultReuse::off},
    {"extended, reused", PropertyEvaluation::extended, ResultReuse::on},
};

// The plant (or its error) after calculating `fields`, then recalculating it at each of the
// heater 1 and heater 2 pressures in `steps` with the same context, as a search does.
struct Recalculations {
  std::vector<std::vector<std::uint32_t>> states;
  std::string error;
};

Recalculations run_with(const FieldValues& fields, CalculationContext& context) {
  Recalculations run;
  try {
    PlantModel plant = calculate_balance(fields, context);
    run.states.push_back(plant_bits(plant));
    for (const float factor : {1.1f, 1.21f, 1.1f, 1.0f, 0.9f, 1.0f}) {
      plant.state_pressure[1] = fields[sample::HEATER_1_PRESSURE] * factor;
      run_heat_balance(plant, context);
      run.states.push_back(plant_bits(plant));
      plant.state_pressure[2] = fields[sample::HEATER_2_PRESSURE] / factor;
      run_heat_balance(plant, context);
      run.states.push_back(plant_bits(plant));
    }
  } catch (const RunTimeError& error) {
    run.error = error.report_line();
  }
  return run;
}

TEST(HeatBalanceEvaluations, EveryStateAndErrorIsTheExtendedOne) {
  const std::pair<const char*, FieldValues> plants[] = {
      {"sample", sample::fields()},
      {"no reheat", sample::with({{sample::REHEAT, 0}})},
      {"heater 3 absent", sample::with({{sample::HEATER_3_PRESSURE, 0}})},
      {"poor turbine", sample::with({{sample::TURBINE_EFFICIENCY, 0.5f}, {sample::REHEAT, 0}})},
      {"high pressure", sample::with({{sample::BOILER_PRESSURE, 3400},
                                      {sample::BOILER_TEMPERATURE, 1050},
                                      {sample::HEATER_1_PRESSURE, 900},
                                      {sample::HEATER_2_PRESSURE, 500}})},
      {"reheat without heater 2", sample::with({{sample::HEATER_2_PRESSURE, 0}})},
      {"no generator", sample::with({{sample::GENERATOR_EFFICIENCY, 0}})},
      {"condenser at 0", sample::with({{sample::CONDENSER_PRESSURE, 0}})},
  };
  for (const auto& [name, fields] : plants) {
    CalculationContext reference_context(PropertyEvaluation::extended, ResultReuse::off);
    const Recalculations reference = run_with(fields, reference_context);
    for (const Settings& settings : SETTINGS) {
      SCOPED_TRACE(std::string(name) + ", " + settings.name);
      CalculationContext context(settings.evaluation, settings.reuse);
      const Recalculations run = run_with(fields, context);
      EXPECT_EQ(run.error, reference.error);
      ASSERT_EQ(run.states.size(), reference.states.size());
      for (std::size_t i = 0; i < run.states.size(); ++i) {
        EXPECT_EQ(run.states[i], reference.states[i]) << "balance " << i;
      }
    }
  }
}

}  // namespace
}  // namespace heatbal
