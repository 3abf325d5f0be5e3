// Uses the installed core: reads a screen file, prints the generator output and gross heat rate
// of its balance, and the saturation temperature of water at 1 MPa from IF97.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "heatbal/heatbal.hpp"
#include "heatbal/if97/saturation.hpp"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream file(argv[1], std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  const heatbal::ScreenForm form = heatbal::read_screen_form(bytes.str());
  heatbal::CalculationContext context;
  const heatbal::PlantModel plant = heatbal::calculate_balance(form.field_value, context);
  std::printf("%.1f kW %.1f Btu/kWh %.3f K\n", static_cast<double>(plant.generator_output),
              static_cast<double>(plant.gross_heat_rate),
              heatbal::if97::saturation_temperature(1.0));
  return 0;
}
