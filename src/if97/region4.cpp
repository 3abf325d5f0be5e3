// Region 4 of IAPWS-IF97: the saturation-pressure equation and its backward form.

#include <array>
#include <cmath>

#include "saturation_line.hpp"

namespace heatbal::if97::detail {

namespace {

// IAPWS R7-97(2012), Table 34: coefficients n1 .. n10 of the saturation equations.
constexpr std::array<double, 11> N{
    0,  // unused: the release numbers the coefficients from 1
    1167.0521452767,
    -724213.16703206,
    -17.073846940092,
    12020.82470247,
    -3232555.0322333,
    14.91510861353,
    -4823.2657361591,
    405113.40542057,
    -0.23855557567849,
    650.17534844798,
};

}  // namespace

double psat_equation(double T) {
  const double theta = T + N[9] / (T - N[10]);
  const double A = theta * theta + N[1] * theta + N[2];
  const double B = N[3] * theta * theta + N[4] * theta + N[5];
  const double C = N[6] * theta * theta + N[7] * theta + N[8];
  const double root = 2 * C / (-B + std::sqrt(B * B - 4 * A * C));
  const double root_squared = root * root;
  return root_squared * root_squared;
}

double tsat_equation(double p) {
  const double beta = std::sqrt(std::sqrt(p));
  const double E = beta * beta + N[3] * beta + N[6];
  const double F = N[1] * beta * beta + N[4] * beta + N[7];
  const double G = N[2] * beta * beta + N[5] * beta + N[8];
  const double D = 2 * G / (-F - std::sqrt(F * F - 4 * E * G));
  const double sum = N[10] + D;
  return (sum - std::sqrt(sum * sum - 4 * (N[9] + N[10] * D))) / 2;
}

}  // namespace heatbal::if97::detail
