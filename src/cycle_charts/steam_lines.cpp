/*
 * Computes the steam property lines of the charts from IF97 as lists of entropy, temperature [F]
 * and enthalpy in US units. The lines that follow saturation from the triple point to the critical
 * point share one set of temperatures and are computed in SI, then converted; isobars and the
 * saturated liquid line work in psia and F throughout. Points come in the order in which they are
 * to be joined, so the direction of each list matters to its user. Single-phase points that IF97
 * rejects are skipped, while errors from the saturation and entropy lookups reach the caller.
 */
#include "cycle_charts/steam_lines.hpp"

#include <algorithm>
#include <cmath>

#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/saturation.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/if97/us_units.hpp"

namespace heatbal::chart {

namespace {

namespace us = if97::us;

// Lower end of the saturation lines and of the isobars, about 32.02 F.
constexpr double TRIPLE_POINT_KELVIN = 273.16;
// Points along the saturation line; they crowd towards the critical point, where the dome
// turns.
constexpr int SATURATION_POINTS = 160;
// Temperature steps along an isobar [F]: finer just above saturation and near the critical
// temperature, where isobars bend most.
constexpr double ISOBAR_STEP = 5;
constexpr double FINE_ISOBAR_STEP = 1;
// Width of the finely stepped stretch [F]: an isobar that boils at 500 F takes 1 F steps up to 560
// F.
constexpr double FINE_RANGE_ABOVE_SATURATION = 60;
// The highest temperature of IF97's range, less a little for the conversion to F [F].
const double HIGHEST_TEMPERATURE = if97::fahrenheit_from_kelvin(if97::MAX_TEMPERATURE) - 1e-6;

// Mind the order: the arguments are temperature, entropy, enthalpy, but a point holds entropy
// first. All are doubles, so a swap would compile.
SteamPoint from_si(double kelvin, double entropy, double enthalpy) {
  return {if97::btu_per_lb_r_from_kj_per_kg_k(entropy), if97::fahrenheit_from_kelvin(kelvin),
          if97::btu_per_lb_from_kj_per_kg(enthalpy)};
}

// Saturation temperatures [K] from the triple point up to just below the critical point,
// crowding towards the top, then the critical point itself.
std::vector<double> saturation_temperatures() {
  std::vector<double> kelvins;
  const double span = if97::CRITICAL_TEMPERATURE - TRIPLE_POINT_KELVIN;
  for (int i = 0; i <= SATURATION_POINTS; ++i) {
    const double remaining = 1 - double(i) / SATURATION_POINTS;
    // The cube of the remaining fraction makes the steps shrink towards the top. Halfway, at i =
    // 80, it is 1/8 of the span of about 374 K, so the point is already only some 47 K below the
    // critical temperature.
    kelvins.push_back(if97::CRITICAL_TEMPERATURE - span * remaining * remaining * remaining);
  }
  // Both ends are set exactly, so that rounding cannot push them outside the saturation range.
  kelvins.front() = TRIPLE_POINT_KELVIN;
  kelvins.back() = if97::CRITICAL_TEMPERATURE;
  return kelvins;
}

// The state on the isobar at t, or none outside IF97's range.
bool add_single_phase(std::vector<SteamPoint>& points, double p, double t) {
  try {
    const us::Properties state = us::properties_pt(p, t);
    points.push_back({state.entropy, t, state.enthalpy});
    return true;
  } catch (const if97::Error&) {
    return false;
  }
}

// Steps from t_from while below t_to, then adds t_to itself, so the end is met exactly whatever
// the step: 100 to 112 F gives 100, 105, 110 and 112. Within 50 F of the critical temperature the
// step drops to 1 F.
void sweep(std::vector<SteamPoint>& points, double p, double t_from, double t_to) {
  double t = t_from;
  while (t < t_to) {
    add_single_phase(points, p, t);
    const bool fine = std::fabs(t - critical_temperature()) < 50;
    t += fine ? FINE_ISOBAR_STEP : ISOBAR_STEP;
  }
  add_single_phase(points, p, t_to);
}

}  // namespace

double triple_point_temperature() {
  return if97::fahrenheit_from_kelvin(TRIPLE_POINT_KELVIN);
}

double critical_temperature() {
  return if97::fahrenheit_from_kelvin(if97::CRITICAL_TEMPERATURE);
}

double critical_pressure() {
  return if97::psia_from_mpa(if97::CRITICAL_PRESSURE);
}

// Runs up the liquid side to the critical point and down the vapour side, as one continuous curve.
std::vector<SteamPoint> saturation_dome() {
  const std::vector<double> kelvins = saturation_temperatures();
  std::vector<SteamPoint> dome;
  for (const double kelvin : kelvins) {
    const if97::Saturation saturation = if97::saturation_at_temperature(kelvin);
    dome.push_back(from_si(kelvin, saturation.sf, saturation.hf));
  }
  const std::vector<SteamPoint> vapour = saturated_vapour_line();
  // The vapour line begins with the critical temperature, which the liquid side has just ended on,
  // so its first point is skipped.
  dome.insert(dome.end(), vapour.begin() + 1, vapour.end());
  return dome;
}

std::vector<SteamPoint> saturated_vapour_line() {
  std::vector<double> kelvins = saturation_temperatures();
  std::reverse(kelvins.begin(), kelvins.end());
  std::vector<SteamPoint> line;
  for (const double kelvin : kelvins) {
    const if97::Saturation saturation = if97::saturation_at_temperature(kelvin);
    line.push_back(from_si(kelvin, saturation.sg, saturation.hg));
  }
  return line;
}

// The line keeps its exact ends, the multiples of 5 F between them and the temperatures in
// `through` that lie strictly inside. From 102 to 113 F through 107 it has points at 102, 105,
// 107, 110 and 113, or the reverse if t_from is the higher.
std::vector<SteamPoint> saturated_liquid_line(double t_from, double t_to,
                                              const std::vector<double>& through) {
  const double low = std::min(t_from, t_to);
  const double high = std::max(t_from, t_to);
  std::vector<double> temperatures{low, high};
  for (double t = std::ceil(low / ISOBAR_STEP) * ISOBAR_STEP; t < high; t += ISOBAR_STEP) {
    temperatures.push_back(t);
  }
  for (const double t : through) {
    if (t > low && t < high) temperatures.push_back(t);
  }
  std::sort(temperatures.begin(), temperatures.end());
  // Removes the repeats that arise when an end or a `through` value is itself a multiple of 5 F.
  // It compares neighbours only, hence the sort before it.
  temperatures.erase(std::unique(temperatures.begin(), temperatures.end()), temperatures.end());
  if (t_from > t_to) std::reverse(temperatures.begin(), temperatures.end());
  std::vector<SteamPoint> line;
  for (const double t : temperatures) {
    const us::Saturation saturation = us::saturation_at_temperature(t);
    line.push_back({saturation.sf, t, saturation.hf});
  }
  return line;
}

std::vector<SteamPoint> isobar(double p, double t_max) {
  const double low = triple_point_temperature();
  const double high = std::min(t_max, HIGHEST_TEMPERATURE);
  std::vector<SteamPoint> points;
  // From the critical pressure upwards (about 3200 psia) there is no boiling step to insert, so
  // one sweep covers the whole line.
  if (p >= critical_pressure()) {
    sweep(points, p, low, high);
    return points;
  }
  const us::Saturation saturation = us::saturation_at_pressure(p);
  const double t_sat = saturation.temperature;
  if (t_sat > low) sweep(points, p, low, std::min(t_sat, high));
  // The line ends before it boils, so there is only liquid to return.
  if (t_sat >= high) return points;
  // Two points at one temperature, saturated liquid and saturated vapour, draw the boiling step
  // across the dome. They come from the saturation functions because pressure and temperature
  // alone do not fix a state there.
  points.push_back({saturation.sf, t_sat, saturation.hf});
  points.push_back({saturation.sg, t_sat, saturation.hg});
  const double fine_end = std::min(t_sat + FINE_RANGE_ABOVE_SATURATION, high);
  for (double t = t_sat + FINE_ISOBAR_STEP; t < fine_end; t += FINE_ISOBAR_STEP) {
    add_single_phase(points, p, t);
  }
  sweep(points, p, fine_end, high);
  // Keep entropy rising: a point on the saturation line may repeat a neighbour.
  std::vector<SteamPoint> rising;
  for (const SteamPoint& point : points) {
    // Compares with the last point kept, so entropies of 0.5, 0.5 and 0.7 leave 0.5 and 0.7.
    if (rising.empty() || point.s > rising.back().s) rising.push_back(point);
  }
  return rising;
}

// Takes both ends from pressure and entropy, so the line meets its states exactly, and fills in
// the isobar's points strictly between them.
std::vector<SteamPoint> isobar_between(double p, double s_from, double s_to) {
  const us::State from = us::state_ps(p, s_from);
  const us::State to = us::state_ps(p, s_to);
  const double low = std::min(s_from, s_to);
  const double high = std::max(s_from, s_to);
  std::vector<SteamPoint> line{{from.entropy, from.temperature, from.enthalpy}};
  std::vector<SteamPoint> between;
  // The extra 1 F matters when the hotter end is wet steam: its temperature is then the saturation
  // temperature, and an isobar cut off right there would return before adding the saturation
  // points, losing the corner where boiling begins.
  for (const SteamPoint& point : isobar(p, std::max(from.temperature, to.temperature) + 1)) {
    if (point.s > low && point.s < high) between.push_back(point);
  }
  // isobar() runs towards rising entropy, so a line for falling entropy needs its inner points
  // turned round.
  if (s_from > s_to) std::reverse(between.begin(), between.end());
  line.insert(line.end(), between.begin(), between.end());
  line.push_back({to.entropy, to.temperature, to.enthalpy});
  return line;
}

// Mixes saturated liquid and vapour by mass at each temperature: with sf = 0.5, sg = 1.5 and x =
// 0.9 the entropy is 1.4. x = 0 gives the liquid line and x = 1 the vapour line; the points run
// from the triple point up.
std::vector<SteamPoint> quality_line(double x) {
  std::vector<SteamPoint> line;
  for (const double kelvin : saturation_temperatures()) {
    const if97::Saturation saturation = if97::saturation_at_temperature(kelvin);
    line.push_back(from_si(kelvin, saturation.sf + x * (saturation.sg - saturation.sf),
                           saturation.hf + x * (saturation.hg - saturation.hf)));
  }
  return line;
}

}  // namespace heatbal::chart
