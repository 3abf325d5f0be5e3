// The boundary lines as public functions, each checked against its own stretch.

#include "heatbal/if97/boundaries.hpp"

#include <cstdio>

#include "boundary_lines.hpp"
#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/errors.hpp"

namespace heatbal::if97 {

namespace {

void check_line(const char* line, const char* quantity, double value, double low, double high,
                const char* unit) {
  if (value >= low && value <= high) return;
  char text[200];
  std::snprintf(text, sizeof text,
                "IF97: %s %s %.6g %s is outside the line's range %.6g to %.6g %s", line, quantity,
                value, unit, low, high, unit);
  throw RangeError(text);
}

}  // namespace

double b23_pressure(double T) {
  check_line("B23", "temperature", T, REGION_13_TEMPERATURE, B23_MAX_TEMPERATURE, "K");
  return detail::b23_pressure_equation(T);
}

double b23_temperature(double p) {
  check_line("B23", "pressure", p, detail::b23_pressure_equation(REGION_13_TEMPERATURE),
             MAX_PRESSURE, "MPa");
  return detail::b23_temperature_equation(p);
}

double b2bc_pressure(double h) {
  // The line rises from the vertex of its parabola to its end at 100 MPa, which the release
  // places at h = 3516.004323 kJ/kg.
  constexpr double END_ENTHALPY = 3516.004323;
  const double lowest = detail::b2bc_enthalpy_equation(detail::b2bc_lowest_pressure());
  check_line("B2bc", "enthalpy", h, lowest, END_ENTHALPY, "kJ/kg");
  return detail::b2bc_pressure_equation(h);
}

double b2bc_enthalpy(double p) {
  check_line("B2bc", "pressure", p, detail::b2bc_lowest_pressure(), MAX_PRESSURE, "MPa");
  return detail::b2bc_enthalpy_equation(p);
}

}  // namespace heatbal::if97
