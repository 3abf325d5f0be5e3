/*
 * Picks a curve's colour from its position and the curve count alone, so repeated calls with the
 * same pair agree. Small counts index a fixed table; larger ones interpolate between neighbouring
 * ramp colours.
 */
#include "sweep_chart/sweep_palette.hpp"

#include <array>
#include <cmath>

namespace heatbal::chart {

namespace {

using drawing::rgb;

constexpr std::array<drawing::Color, 8> DISTINCT = {rgb(0x1565C0), rgb(0x2E7D32), rgb(0x6A1B9A),
                                                    rgb(0xEF6C00), rgb(0x00838F), rgb(0xAD1457),
                                                    rgb(0x5D4037), rgb(0x546E7A)};

// The ramp's ends and middle.
constexpr std::array<drawing::Color, 3> RAMP = {rgb(0x0D47A1), rgb(0x00897B), rgb(0xF57C00)};

double channel(double from, double to, double share) {
  return from + (to - from) * share;
}

}  // namespace

drawing::Color curve_color(std::size_t curve, std::size_t count) {
  if (count <= DISTINCT.size()) return DISTINCT[curve % DISTINCT.size()];
  // Runs from 0 to 2 across the ramp's two halves; the count is at least 9 here, so the divisor is
  // not zero.
  const double position = static_cast<double>(curve) / static_cast<double>(count - 1) * 2;
  // Capped at 1 so that part + 1 stays inside RAMP: of 9 curves, curve 4 gives position 1, the
  // exact middle, and curve 8 gives 2, the far end.
  const std::size_t part = position >= 1 ? 1 : 0;
  const double share = position - static_cast<double>(part);
  const drawing::Color& a = RAMP[part];
  const drawing::Color& b = RAMP[part + 1];
  return drawing::Color{channel(a.red, b.red, share), channel(a.green, b.green, share),
                        channel(a.blue, b.blue, share), channel(a.alpha, b.alpha, share)};
}

}  // namespace heatbal::chart
