// Random but realistic plants, as an engineer would enter them, through the heat balance, the
// results report and the optimizer: every plant ends with a report or with one of the program's
// run-time errors, never with a value that is not a number, never with an iteration that gave
// up, and every calculated plant's mass and energy balances close. The plants come from a fixed
// seed, so a failure names a plant that can be replayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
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
#include "support/plant_checks.hpp"
#include "support/plant_generator.hpp"
#include "support/scripted_keys.hpp"

namespace heatbal {
namespace {

constexpr int PLANT_COUNT = 10000;
constexpr unsigned SWEEP_SEED = 20240611;
// The optimizer runs on every tenth plant: the search reruns the balance hundreds of times.
constexpr int OPTIMIZER_EVERY = 10;

using checks::plant_is_finite;
using random_plants::FieldValues;
using random_plants::PlantGenerator;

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

// The first mass balance of the cycle that does not close, or nothing. The flows are stored in
// single precision: a balance closes within a few parts in a million of its largest flow.
std::optional<std::string> open_mass_balance(const PlantModel& plant) {
  const auto& m = plant.state_flow;
  const auto& leak = plant.leakoff_flow;
  const auto d = [](float value) { return static_cast<double>(value); };
  double leakoffs = 0;
  double extractions = 0;
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    leakoffs += d(leak[k]);
    extractions += d(m[State::heater(k)]);
  }
  // The leak-off of a heater out of service is taken from the main steam but reaches no heater:
  // the program leaves the cycle short of it, so the balances below carry it as a loss.
  bool all_in_service = true;
  for (int k = 1; k <= HEATER_COUNT; ++k) all_in_service = all_in_service && plant.has_heater(k);
  const double lost_leakoff = d(m[State::LeakoffTotal]) - leakoffs;
  const double flash = plant.flash_fraction;
  const double blowdown = d(m[State::Blowdown]);
  // The condenser takes the exhaust, heater 4's extraction and leak-off steam and the blowdown
  // that did not flash (all drained through heater 4); the open heater mixes the condensate
  // with the drains of heaters 1 and 2, its own steam and the flashed blowdown.
  const double condensate =
      d(m[State::Condenser]) + d(m[State::Heater4]) + d(leak[4]) + (1 - flash) * blowdown;
  const double open_heater_out = condensate + d(m[State::Heater1]) + d(m[State::Heater2]) +
                                 d(leak[1]) + d(leak[2]) + d(m[State::Heater3]) + d(leak[3]) +
                                 flash * blowdown;
  constexpr double RELATIVE_TOLERANCE = 1e-5;
  struct Balance {
    const char* name;
    double in;
    double out;
  };
  const Balance balances[] = {
      {"boiler: feedwater = main steam + blowdown", d(m[State::Feedwater]),
       d(m[State::BoilerOutlet]) + blowdown},
      {"leak-offs: total = sum of the heaters' in service", d(m[State::LeakoffTotal]),
       all_in_service ? leakoffs : d(m[State::LeakoffTotal])},
      {"turbine inlet = main steam - leak-offs", d(m[State::TurbineInlet]),
       d(m[State::BoilerOutlet]) - d(m[State::LeakoffTotal])},
      {"turbine: inlet = extractions + exhaust", d(m[State::TurbineInlet]),
       extractions + d(m[State::Condenser])},
      {"open heater: feedwater = condensate + drains + steam", d(m[State::Feedwater]),
       open_heater_out + lost_leakoff},
  };
  if (lost_leakoff < -RELATIVE_TOLERANCE * d(m[State::Feedwater])) {
    return "leak-offs: the heaters' are more than the total";
  }
  for (const Balance& balance : balances) {
    if (std::fabs(balance.in - balance.out) > RELATIVE_TOLERANCE * d(m[State::Feedwater])) {
      char numbers[96];
      std::snprintf(numbers, sizeof numbers, ": %.9g against %.9g lb/h", balance.in, balance.out);
      return std::string(balance.name) + numbers;
    }
  }
  return std::nullopt;
}

// The first heater in service whose energy balance does not close (its rule over the result).
std::optional<std::string> open_energy_balance(const PlantModel& plant) {
  for (const PlausibilityWarning& warning : check_balance_result(plant)) {
    if (warning.text.starts_with("energy balance of heater ")) return warning.text;
  }
  return std::nullopt;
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
    // Every heater's mass and energy balance closes, not only every value is finite.
    if (outcome.name == "report") {
      for (const auto& open : {open_mass_balance(plant), open_energy_balance(plant)}) {
        if (open && ++faults <= 10) ADD_FAILURE() << *open << "\n" << describe(index, field);
      }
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
