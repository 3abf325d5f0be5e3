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

#include "balance/heat_balance.hpp"
#include "balance/plant_model.hpp"
#include "console/console.hpp"
#include "console/scripted_keys.hpp"
#include "form/screen_form.hpp"
#include "fuzz_checks.hpp"
#include "report/optimizer.hpp"
#include "report/optimizer_state.hpp"
#include "report/results_report.hpp"
#include "support/plant_checks.hpp"

namespace {

using heatbal::fuzz::require;

constexpr std::size_t FIELD_BYTES = 4 * heatbal::PLANT_FIELD_COUNT;

void check_plant_finite(const heatbal::PlantModel& plant) {
  require(heatbal::checks::plant_is_finite(plant),
          "a finished balance stored a value that is not a finite number");
}

void check_pages(heatbal::Console& console) {
  for (const heatbal::ScreenGrid& page : console.take_pages()) {
    require(!heatbal::fuzz::shows_lost_number(page), "a report shows nan or inf");
  }
  require(!heatbal::fuzz::shows_lost_number(console.screen()), "a report shows nan or inf");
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

  heatbal::ScriptedKeys keys;
  keys.type("xxxx");  // the optimizer's wait after its completion message
  heatbal::Console console(keys);
  console.record_pages(true);
  heatbal::PlantModel plant;
  heatbal::OptimizerState optimizer;
  try {
    heatbal::load_plant_inputs(form.field_value, plant);
    heatbal::run_heat_balance(plant);
    check_plant_finite(plant);
    heatbal::show_results_report(console, plant, optimizer);
    check_pages(console);
    if (optimize) {
      heatbal::optimize_extraction_pressures(console, plant, optimizer);
      check_plant_finite(plant);
      check_pages(console);
    }
  } catch (const heatbal::RunTimeError& error) {
    heatbal::fuzz::require_program_message(error);
    check_pages(console);
  }
  return 0;
}
