// The whole calculation on arbitrary plant data: bytes 0-79 are the float bit patterns of field
// values 1 to 20 (a shorter input leaves the rest 0, as a form with fewer fields does), bit 0 of
// byte 80 runs the optimizer after the first report, and bit 1 of byte 80 calculates the plant
// a second time with the extended evaluation and nothing reused.
//
// The outcome is a report or one of the program's run-time errors; no other exception escapes.
// A report never shows "nan" or "inf", and a finished balance stores only finite values. With
// bit 1 set, both calculations end alike: every float of every balance, trial and pass, every
// report line, the same error at the same address.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz_checks.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/plant_model.hpp"
#include "heatbal/results_report.hpp"
#include "heatbal/screen_form.hpp"
#include "support/plant_checks.hpp"

namespace {

using heatbal::fuzz::require;

constexpr std::size_t FIELD_BYTES = 4 * heatbal::PLANT_FIELD_COUNT;

// Everything a calculation shows or keeps, in order, to compare two calculations by.
struct Outcome {
  std::vector<std::uint32_t> floats;
  std::vector<std::string> lines;

  void add(const heatbal::PlantModel& plant) {
    std::uint32_t words[sizeof(heatbal::PlantModel) / 4];
    std::memcpy(words, &plant, sizeof words);
    floats.insert(floats.end(), std::begin(words), std::end(words));
  }
  void add(float value) { floats.push_back(std::bit_cast<std::uint32_t>(value)); }
  bool operator==(const Outcome&) const = default;
};

void check_plant_finite(const heatbal::PlantModel& plant) {
  require(heatbal::checks::plant_is_finite(plant),
          "a finished balance stored a value that is not a finite number");
}

void check_report(const heatbal::PlantModel& plant, Outcome& outcome,
                  std::optional<int> pass = std::nullopt) {
  for (const std::string& line : heatbal::results_report_lines(plant, pass)) {
    require(!heatbal::fuzz::shows_lost_number(line), "a report shows nan or inf");
    outcome.lines.push_back(line);
  }
}

// Checks every pass's report as the search shows it, and keeps every trial and pass.
class PassReports : public heatbal::OptimizerObserver {
 public:
  explicit PassReports(Outcome& outcome) : outcome_(outcome) {}
  void on_trial(const heatbal::OptimizerTrial& trial) override {
    outcome_.add(trial.pressure);
    if (trial.heat_rate) outcome_.add(*trial.heat_rate);
    // A trial that failed counts as no improvement and has no balance; its error is kept.
    outcome_.lines.push_back(trial.error_report);
    if (trial.balance != nullptr) outcome_.add(*trial.balance);
  }
  void on_pass(const heatbal::OptimizerPass& pass) override {
    outcome_.add(pass.heat_rate);
    check_report(*pass.kept_balance, outcome_, pass.number);
  }

 private:
  Outcome& outcome_;
};

Outcome calculate(const heatbal::ScreenForm& form, bool optimize,
                  heatbal::CalculationContext& context) {
  Outcome outcome;
  try {
    heatbal::PlantModel plant = heatbal::calculate_balance(form.field_value, context);
    check_plant_finite(plant);
    outcome.add(plant);
    check_report(plant, outcome);
    if (optimize) {
      PassReports reports(outcome);
      const heatbal::OptimizerResult result =
          heatbal::optimize_extraction_pressures(plant, context, &reports);
      check_plant_finite(plant);
      check_plant_finite(result.final_balance);
      outcome.add(plant);
      outcome.add(result.final_balance);
      check_report(result.final_balance, outcome);
    }
  } catch (const heatbal::RunTimeError& error) {
    heatbal::fuzz::require_program_message(error);
    outcome.lines.push_back(error.report_line());
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  heatbal::ScreenForm form;
  for (int k = 1; k <= heatbal::PLANT_FIELD_COUNT && 4 * static_cast<std::size_t>(k) <= size; ++k) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, data + 4 * (k - 1), 4);
    form.field_value[k] = std::bit_cast<float>(bits);
  }
  // The read-back of the form stores finite single-precision values only.
  if (!heatbal::checks::all_finite(form.field_value)) return -1;
  const bool optimize = size > FIELD_BYTES && (data[FIELD_BYTES] & 1) != 0;
  const bool compare = size > FIELD_BYTES && (data[FIELD_BYTES] & 2) != 0;

  heatbal::CalculationContext context;
  const Outcome outcome = calculate(form, optimize, context);
  if (compare) {
    heatbal::CalculationContext reference(heatbal::PropertyEvaluation::extended,
                                          heatbal::ResultReuse::off);
    require(calculate(form, optimize, reference) == outcome,
            "the default evaluation and the extended one end differently");
  }
  return 0;
}
