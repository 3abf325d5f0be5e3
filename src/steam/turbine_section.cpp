#include "steam/turbine_section.hpp"

#include <cstdint>

#include "steam/newton_iteration.hpp"
#include "steam/property_fits.hpp"
#include "steam/section_iterations.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {

using namespace steam_fits;

namespace {

// Operation codes of the turbine section (module STEAM).
constexpr NewtonSites CROSSING_SITES{0x1001, 0x1002, 0x1003, 0x1004, 0x1005};
constexpr NewtonSites EXIT_TEMPERATURE_SITES{0x1011, 0x1012, 0x1013, 0x1014, 0x1015};
constexpr std::uint16_t START_TEMPERATURE_RATIO = 0x1021;
constexpr std::uint16_t START_TEMPERATURE_POWER = 0x1022;
constexpr std::uint16_t START_TEMPERATURE_RESULT = 0x1023;
constexpr std::uint16_t DROP_RESULT = 0x1031;
constexpr std::uint16_t EXIT_ENTHALPY_RESULT = 0x1032;
constexpr std::uint16_t QUALITY_DIVISION = 0x1033;
constexpr std::uint16_t QUALITY_RESULT = 0x1034;
constexpr std::uint16_t WET_INLET_DIVISION = 0x1035;
constexpr std::uint16_t INLET_LOG = 0x1041;
constexpr std::uint16_t EXIT_LOG = 0x1042;
constexpr std::uint16_t CROSSING_LOG = 0x1043;

// Start of the crossing-pressure iteration, psia.
constexpr float CROSSING_START = 1.0f;

// (h2 - hf) / (hg - hf), never above 1; no lower limit.
float quality(float h2, float hf, float hg) {
  const ext fraction = checked_div(ext(h2) - ext(hf), ext(hg) - ext(hf), at(QUALITY_DIVISION));
  const float x = store(fraction, at(QUALITY_RESULT));
  return x > 1 ? 1.0f : x;
}

float exit_enthalpy_after(float h1, float drop) {
  return store(ext(h1) - ext(drop), at(EXIT_ENTHALPY_RESULT));
}

// The exit-temperature iteration at the exit pressure whose saturated vapour is `exit`; ts and
// hg are the same at every step, so they are formed once.
float find_exit_temperature_at(const SaturatedVapor& exit, float t2, float h2) {
  NewtonIteration iteration(EXIT_TEMPERATURE_SITES);
  bool converged = false;
  while (!converged) {
    const float r0 = enthalpy_residual_at(exit, t2, h2);
    const float r1 = enthalpy_residual_at(exit, iteration.shifted(t2), h2);
    converged = iteration.advance(t2, r0, r1);
  }
  return t2;
}

}  // namespace

// Restarted at 1 psia on every call.
float find_crossing_pressure(float p1, float t1) {
  NewtonIteration iteration(CROSSING_SITES);
  float px = CROSSING_START;
  bool converged = false;
  while (!converged) {
    const float m0 = saturation_margin(p1, t1, px);
    const float m1 = saturation_margin(p1, t1, iteration.shifted(px));
    converged = iteration.advance(px, m0, m1);
  }
  return px;
}

float find_exit_temperature(float p2, float t2, float h2) {
  return find_exit_temperature_at(saturated_vapor(p2, RESIDUAL_LOG), t2, h2);
}

SectionExit expand_section(float turbine_efficiency, const SectionInlet& inlet, float exit_pressure,
                           float previous_exit_temperature) {
  const float p1 = inlet.pressure;
  const float t1 = inlet.temperature;
  const float h1 = inlet.enthalpy;
  const float p2 = exit_pressure;
  const ext efficiency = ext(turbine_efficiency);
  float t2 = previous_exit_temperature;
  float h2 = 0;
  float x2 = 0;

  // The logarithm of each pressure is taken once; the saturation properties derived from it are
  // those the property functions return.
  const ext inlet_log = log_pressure(p1, INLET_LOG);
  const float ts1 = sat_temp_from_log(inlet_log);
  if (t1 >= ts1) {
    const float crossing_pressure = find_crossing_pressure(p1, t1);
    if (p2 >= crossing_pressure) {
      // The whole expansion stays superheated. The ideal-gas end temperature starts the exit
      // iteration; its pressure factor is the one of the superheated drop.
      const ext factor =
          isentropic_pressure_factor(p1, p2, START_TEMPERATURE_RATIO, START_TEMPERATURE_POWER);
      const float start = store((ext(t1) + 460) * factor - 460, at(START_TEMPERATURE_RESULT));
      const float isentropic_drop = superheat_drop_from_factor(p1, t1, factor);
      const float drop = store(ext(isentropic_drop) * efficiency, at(DROP_RESULT));
      h2 = exit_enthalpy_after(h1, drop);
      x2 = 1;
      t2 = find_exit_temperature(p2, start, h2);
    } else {
      // Superheated to the crossing pressure, wet from there to the exit.
      const float superheated_part = superheat_isentropic_drop(p1, t1, crossing_pressure);
      const SaturatedVapor crossing = saturated_vapor(crossing_pressure, CROSSING_LOG);
      const Saturation exit = saturation(p2, EXIT_LOG);
      const float wet_part = wet_drop_from(crossing.temperature, crossing.enthalpy,
                                           exit.temperature, exit.liquid_enthalpy);
      const float drop =
          store((ext(superheated_part) + ext(wet_part)) * efficiency, at(DROP_RESULT));
      h2 = exit_enthalpy_after(h1, drop);
      x2 = quality(h2, exit.liquid_enthalpy, exit.vapor_enthalpy);
      if (h2 > exit.vapor_enthalpy) {
        // The actual exit is superheated although the isentropic line is wet; the iteration
        // starts from the temperature the caller's variable holds.
        t2 =
            find_exit_temperature_at(SaturatedVapor{exit.temperature, exit.vapor_enthalpy}, t2, h2);
      } else {
        t2 = exit.temperature;
      }
    }
  } else {
    // Wet inlet, described by its enthalpy alone: the drop of saturated vapour at p1 scaled
    // down to h1.
    const Saturation exit = saturation(p2, EXIT_LOG);
    t2 = exit.temperature;
    const float hf2 = exit.liquid_enthalpy;
    const float hg1 = sat_vapor_enthalpy_from_log(p1, inlet_log);
    const ext scale = checked_div(ext(h1) - ext(hf2), ext(hg1) - ext(hf2), at(WET_INLET_DIVISION));
    const float saturated_drop = wet_drop_from(ts1, hg1, exit.temperature, hf2);
    const float drop = store(scale * ext(saturated_drop) * efficiency, at(DROP_RESULT));
    h2 = exit_enthalpy_after(h1, drop);
    x2 = quality(h2, hf2, exit.vapor_enthalpy);
  }

  return SectionExit{t2, h2, x2};
}

}  // namespace heatbal
