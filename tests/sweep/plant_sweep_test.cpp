// Random but realistic plants, as an engineer would enter them, through the heat balance, the
// results report and the optimizer: every plant ends with a report or with one of the program's
// run-time errors, never with a value that is not a number, never with an iteration that gave
// up. The plants come from a fixed seed, so a failure names a plant that can be replayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "checks/plausibility_rules.hpp"
#include "console/console.hpp"
#include "heatbal/error_sites.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/plant_fields.hpp"
#include "heatbal/plant_model.hpp"
#include "heatbal/results_report.hpp"
#include "heatbal/run_time_error.hpp"
#include "heatbal/screen_form.hpp"
#include "steam/steam_properties.hpp"
#include "support/plant_checks.hpp"
#include "support/scripted_keys.hpp"

namespace heatbal {
namespace {

constexpr int PLANT_COUNT = 10000;
constexpr unsigned SWEEP_SEED = 20240611;
// The optimizer runs on every tenth plant: the search reruns the balance hundreds of times.
constexpr int OPTIMIZER_EVERY = 10;
constexpr float INHG_TO_PSIA = 0.49115f;

using FieldValues = std::array<float, MAX_FIELDS + 1>;

// Plant data in the ranges a plant engineer enters: superheated main steam, heater pressures
// descending between the turbine inlet and the condenser, some heaters out of service.
class PlantGenerator {
 public:
  explicit PlantGenerator(unsigned seed) : random_(seed) {}

  FieldValues next() {
    FieldValues field{};
    const float boiler_pressure = uniform(400, 3500);
    // Main steam at least 25 F above saturation.
    const float lowest_temperature = std::max(600.0f, sat_temp(boiler_pressure) + 25);
    field[BOILER_TEMPERATURE] = uniform(lowest_temperature, 1100);
    field[BOILER_PRESSURE] = boiler_pressure;
    field[MAIN_STEAM_FLOW] = log_uniform(1e5f, 5e6f);
    field[BLOWDOWN] = uniform(0, 0.03f);
    field[PRESSURE_DROP] = uniform(0, 0.1f) * boiler_pressure;
    field[BOILER_EFFICIENCY] = uniform(0.80f, 0.95f);
    field[TURBINE_EFFICIENCY] = uniform(0.70f, 0.92f);
    field[GENERATOR_EFFICIENCY] = uniform(0.95f, 0.995f);
    field[CONDENSER_PRESSURE] = uniform(0.5f, 5);
    field[SPARE] = uniform(-1000, 1000);

    // Reheat one time in two; a flag of 2 means no reheat, as 0 does.
    const double reheat_draw = uniform(0, 1);
    field[REHEAT] = reheat_draw < 0.5 ? 1.0f : (reheat_draw < 0.9 ? 0.0f : 2.0f);

    // Heater pressures descend from the turbine inlet to the condenser. With reheat, heater 2
    // takes its steam at the cold reheat pressure (10-25% of the turbine inlet pressure),
    // heater 1 above it, and heaters 3 and 4 share the range below the reheater. Without
    // reheat the four heaters share the range from 30% of the inlet pressure down. Within its
    // range each heater has a band of equal width in log pressure.
    const float inlet_pressure = boiler_pressure - field[PRESSURE_DROP];
    const float lowest_heater = 2 * INHG_TO_PSIA * field[CONDENSER_PRESSURE];
    std::array<float, HEATER_COUNT + 1> pressure{};
    if (field[REHEAT] == 1) {
      pressure[2] = uniform(0.10f, 0.25f) * inlet_pressure;
      pressure[1] = std::min(uniform(1.4f, 2.4f) * pressure[2], 0.4f * inlet_pressure);
      banded_pressures(0.5f * pressure[2], lowest_heater, pressure, 3);
    } else {
      banded_pressures(0.30f * inlet_pressure, lowest_heater, pressure, 1);
    }
    // A heater is out of service (pressure 0) one time in five.
    for (int k = 1; k <= HEATER_COUNT; ++k) {
      field[HEATER_1_PRESSURE + 2 * (k - 1)] = chance(0.2) ? 0 : pressure[k];
      field[HEATER_1_PRESSURE + 2 * (k - 1) + 1] = uniform(0, 0.003f);
    }
    field[TEMPERATURE_LIMIT] = chance(0.5) ? 0 : uniform(250, 650);
    return field;
  }

 private:
  // Heaters first..4 in equal bands of log pressure from top down to bottom, each well inside
  // its band.
  void banded_pressures(float top, float bottom, std::array<float, HEATER_COUNT + 1>& pressure,
                        int first) {
    const float band =
        (std::log(top) - std::log(bottom)) / static_cast<float>(HEATER_COUNT - first + 1);
    for (int k = first; k <= HEATER_COUNT; ++k) {
      const float band_top = std::log(top) - static_cast<float>(k - first) * band;
      pressure[k] = std::exp(uniform(band_top - 0.9f * band, band_top - 0.1f * band));
    }
  }

  float uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random_);
  }
  float log_uniform(float low, float high) {
    return std::exp(uniform(std::log(low), std::log(high)));
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  std::mt19937 random_;
};

using checks::plant_is_finite;

// "nan" or "inf" in any case on a screen: a number that lost its value.
bool shows_lost_number(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

bool is_program_message(const std::string& message) {
  static const std::array<std::string, 6> messages = {
      MSG_ILLEGAL_FUNCTION_CALL, MSG_FILE_NOT_FOUND, MSG_INPUT_PAST_END, MSG_OVERFLOW,
      MSG_DIVISION_BY_ZERO,      MSG_NO_CONVERGENCE,
  };
  return std::ranges::find(messages, message) != messages.end();
}

std::string describe(int index, const FieldValues& field) {
  std::string text = "plant #" + std::to_string(index) + ", fields 1-20:";
  char value[32];
  for (int k = 1; k <= PLANT_FIELD_COUNT; ++k) {
    std::snprintf(value, sizeof value, " %.9g", static_cast<double>(field[k]));
    text += value;
  }
  return text;
}

// What became of one plant: a report, or a run-time error (counted by its report line, which
// names the failing operation), or a fault that fails the sweep.
struct Outcome {
  std::string name;
  std::string message;  // the run-time error's message; empty after a report
  std::string fault;    // empty when the outcome is one the program may give
};

Outcome error_outcome(const RunTimeError& error) {
  Outcome outcome{error.report_line(), error.what(), {}};
  if (!is_program_message(outcome.message)) outcome.fault = "a message of no report";
  if (outcome.message == MSG_NO_CONVERGENCE) outcome.fault = "an iteration gave up";
  if (find_error_site(error.site()) == nullptr) outcome.fault = "an address of no table entry";
  return outcome;
}

// The outcome, unless a report has lost a number.
Outcome checked_report(const PlantModel& plant, std::optional<int> pass, Outcome outcome) {
  bool lost = false;
  for (const std::string& line : results_report_lines(plant, pass)) {
    lost = lost || shows_lost_number(line);
  }
  if (lost && outcome.fault.empty()) outcome.fault = "a report shows nan or inf";
  return outcome;
}

// Loads the plant from the field values and calculates it, as the program does after the
// editor.
Outcome calculate(const FieldValues& field, PlantModel& plant) {
  CalculationContext context;
  try {
    load_plant_inputs(field, plant);
    run_heat_balance(plant, context);
    if (!plant_is_finite(plant))
      return {"report", {}, "the balance stored a value that is no number"};
  } catch (const RunTimeError& error) {
    return error_outcome(error);
  } catch (const std::exception& error) {
    return {"escaped exception", {}, error.what()};
  }
  return checked_report(plant, std::nullopt, {"report", {}, {}});
}

// Notes a pass report that has lost a number.
class PassReportCheck : public OptimizerObserver {
 public:
  void on_pass(const OptimizerPass& pass) override {
    if (checked_report(*pass.kept_balance, pass.number, {}).fault.empty()) return;
    lost_number = true;
  }
  bool lost_number = false;
};

// The search from a calculated plant.
Outcome optimize(PlantModel& plant) {
  CalculationContext context;
  PassReportCheck reports;
  Outcome outcome;
  try {
    const OptimizerResult result = optimize_extraction_pressures(plant, context, &reports);
    if (!plant_is_finite(plant)) return {"search", {}, "the search left a value that is no number"};
    outcome = checked_report(result.final_balance, std::nullopt,
                             {result.settled ? "settled" : "pass limit reached unsettled", {}, {}});
  } catch (const RunTimeError& error) {
    outcome = error_outcome(error);
  } catch (const std::exception& error) {
    return {"escaped exception", {}, error.what()};
  }
  if (reports.lost_number && outcome.fault.empty()) outcome.fault = "a report shows nan or inf";
  return outcome;
}

void print_counts(const char* title, const std::map<std::string, int>& counts) {
  std::printf("%s\n", title);
  for (const auto& [name, count] : counts) std::printf("  %-72s %6d\n", name.c_str(), count);
}

// Reheat takes the reheater pressure from extraction point 2, so without heater 2 the
// reheater pressure is 0 and its first property function refuses it.
bool reheat_without_heater_2(const FieldValues& field) {
  return field[REHEAT] == 1 && field[HEATER_1_PRESSURE + 2] == 0;
}

TEST(PlantSweepTest, EveryPlantEndsWithAReportOrAProgramError) {
  PlantGenerator generator(SWEEP_SEED);
  std::map<std::string, int> counts;
  int faults = 0;
  for (int index = 0; index < PLANT_COUNT; ++index) {
    const FieldValues field = generator.next();
    PlantModel plant;
    const Outcome outcome = calculate(field, plant);
    const bool reheat_refused = reheat_without_heater_2(field);
    ++counts[outcome.name + (reheat_refused ? " (reheat without heater 2)" : "")];
    const bool expected =
        outcome.fault.empty() && (!reheat_refused || outcome.message == MSG_ILLEGAL_FUNCTION_CALL);
    if (!expected && ++faults <= 10) {
      ADD_FAILURE() << outcome.name << " " << outcome.fault << "\n" << describe(index, field);
    }
    // The few errors of other plants are listed, so that they can be replayed.
    if (expected && !outcome.message.empty() && !reheat_refused) {
      std::printf("%s: %s\n", outcome.name.c_str(), describe(index, field).c_str());
    }
  }
  print_counts("Outcomes of the heat balance of the random plants:", counts);
  EXPECT_EQ(faults, 0);
  // Most realistic plants calculate: a sweep that fails nearly everywhere proves nothing.
  EXPECT_GT(counts["report"], PLANT_COUNT / 2);
}

// The rules are there for numbers no plant can have: the realistic plants pass every rule over
// the fields, but for reheat without heater 2, which only the rule over the reheat flag names.
// Their balances pass every rule over the result but one: in a few plants a closed heater gets
// more heat from the drains cascading into it or from the blowdown than its feedwater takes up
// (the open heater out of service, or two heaters at nearly the same pressure), and the balance
// gives it a negative extraction flow, which no plant can have.
TEST(PlantSweepTest, RealisticPlantsPassThePlausibilityRules) {
  PlantGenerator generator(SWEEP_SEED);
  int faults = 0;
  int calculated = 0;
  int negative_extraction = 0;
  for (int index = 0; index < PLANT_COUNT; ++index) {
    const FieldValues field = generator.next();
    const std::vector<PlausibilityWarning> warnings = check_plant_fields(field);
    const bool reheat_refused = reheat_without_heater_2(field);
    const bool expected = reheat_refused ? warnings.size() == 1 && warnings.front().field == REHEAT
                                         : warnings.empty();
    if (!expected && ++faults <= 10) {
      ADD_FAILURE() << (warnings.empty() ? "no warning" : warnings.front().text) << "\n"
                    << describe(index, field);
    }
    PlantModel plant;
    if (reheat_refused || calculate(field, plant).name != "report") continue;
    ++calculated;
    for (const PlausibilityWarning& warning : check_balance_result(plant)) {
      if (warning.text.starts_with("extraction flow to heater ")) {
        ++negative_extraction;
      } else if (++faults <= 10) {
        ADD_FAILURE() << warning.text << "\n" << describe(index, field);
      }
    }
  }
  EXPECT_EQ(faults, 0);
  EXPECT_GT(calculated, PLANT_COUNT / 2);
  EXPECT_LT(negative_extraction, calculated / 100);
}

TEST(PlantSweepTest, OptimizerEndsWithAReportOrAProgramError) {
  PlantGenerator generator(SWEEP_SEED);
  std::map<std::string, int> counts;
  int faults = 0;
  for (int index = 0; index < PLANT_COUNT; ++index) {
    const FieldValues field = generator.next();
    if (index % OPTIMIZER_EVERY != 0) continue;
    PlantModel plant;
    if (calculate(field, plant).name != "report") continue;
    const Outcome outcome = optimize(plant);
    ++counts[outcome.name];
    if (!outcome.fault.empty() && ++faults <= 10) {
      ADD_FAILURE() << outcome.name << " " << outcome.fault << "\n" << describe(index, field);
    }
    if (outcome.fault.empty() && outcome.name != "settled") {
      std::printf("%s: %s\n", outcome.name.c_str(), describe(index, field).c_str());
    }
  }
  print_counts("Outcomes of the optimizer on every tenth random plant that calculates:", counts);
  EXPECT_EQ(faults, 0);
  EXPECT_GT(counts["settled"], 0);
}

}  // namespace
}  // namespace heatbal
