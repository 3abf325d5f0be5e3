// A plant calculated from C++ with the core alone: reads a screen file, prints the results
// report, then the optimized heat rate. Links the core only: no terminal, no command-line
// parser, no JSON.
//
//   calculate_plant hb.scr

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "heatbal/heatbal.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: calculate_plant SCREEN_FILE\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "calculate_plant: cannot open %s\n", argv[1]);
    return 1;
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  try {
    const heatbal::ScreenForm form = heatbal::read_screen_form(bytes.str());
    heatbal::CalculationContext context;
    heatbal::PlantModel plant = heatbal::calculate_balance(form.field_value, context);
    for (const std::string& line : heatbal::results_report_lines(plant)) {
      std::printf("%s\n", line.c_str());
    }
    const heatbal::OptimizerResult best = heatbal::optimize_extraction_pressures(plant, context);
    std::printf("optimized: %.1f Btu/kWh after %d passes%s\n",
                static_cast<double>(best.final_balance.gross_heat_rate), best.passes,
                best.settled ? "" : " (not settled)");
  } catch (const heatbal::RunTimeError& error) {
    std::fprintf(stderr, "calculate_plant: %s\n", error.report_line().c_str());
    return 1;
  }
  return 0;
}
