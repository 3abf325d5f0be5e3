// The whole calculation on arbitrary plant data: bytes 0-79 are the float bit patterns of field
// values 1 to 20 (a shorter input leaves the rest 0, as a form with fewer fields does), and bit
// 0 of byte 80 runs the optimizer after the first report.
//
// The outcome is a report or one of the program's run-time errors; no other exception escapes.
// A report never shows "nan" or "inf", and a finished balance stores only finite values.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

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

void check_plant_finite(const heatbal::PlantModel& plant) {
  require(heatbal::checks::plant_is_finite(plant),
          "a finished balance stored a value that is not a finite number");
}

void check_report(const heatbal::PlantModel& plant, std::optional<int> pass = std::nullopt) {
  for (const std::string& line : heatbal::results_report_lines(plant, pass)) {
    require(!heatbal::fuzz::shows_lost_number(line), "a report shows nan or inf");
  }
}

// Checks every pass's report as the search shows it.
class PassReports : public heatbal::OptimizerObserver {
 public:
  void on_pass(const heatbal::OptimizerPass& pass) override {
    check_report(*pass.kept_balance, pass.number);
  }
};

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

  heatbal::CalculationContext context;
  try {
    heatbal::PlantModel plant = heatbal::calculate_balance(form.field_value, context);
    check_plant_finite(plant);
    check_report(plant);
    if (optimize) {
      PassReports reports;
      const heatbal::OptimizerResult result =
          heatbal::optimize_extraction_pressures(plant, context, &reports);
      check_plant_finite(plant);
      check_plant_finite(result.final_balance);
      check_report(result.final_balance);
    }
  } catch (const heatbal::RunTimeError& error) {
    heatbal::fuzz::require_program_message(error);
  }
  return 0;
}
