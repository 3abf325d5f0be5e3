// The boundary lines B23 (regions 2 and 3) and B2bc (sub-regions 2b and 2c) of IAPWS-IF97.

#include "boundary_lines.hpp"

#include <array>
#include <cmath>

namespace heatbal::if97::detail {

namespace {

// IAPWS R7-97(2012), Table 1: coefficients n1 .. n5 of the B23 equations.
constexpr std::array<double, 6> B23{
    0, 348.05185628969, -1.1671859879975, 0.0010192970039326, 572.54459862746, 13.9188397787};

// IAPWS R7-97(2012), Table 19: coefficients n1 .. n5 of the B2bc equations.
constexpr std::array<double, 6> B2BC{
    0, 905.84278514723, -0.67955786399241, 0.00012809002730136, 2652.6571908428, 4.5257578905948};

}  // namespace

double b23_pressure_equation(double T) {
  return B23[1] + B23[2] * T + B23[3] * T * T;
}

double b23_temperature_equation(double p) {
  return B23[4] + std::sqrt((p - B23[5]) / B23[3]);
}

double b2bc_pressure_equation(double h) {
  return B2BC[1] + B2BC[2] * h + B2BC[3] * h * h;
}

double b2bc_enthalpy_equation(double p) {
  return B2BC[4] + std::sqrt((p - B2BC[5]) / B2BC[3]);
}

double b2bc_lowest_pressure() {
  return B2BC[5];
}

}  // namespace heatbal::if97::detail
