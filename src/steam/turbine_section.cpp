#include "steam/turbine_section.hpp"

#include <cstdint>

#include "steam/library_results.hpp"
#include "steam/newton_iteration.hpp"
#include "steam/property_fits.hpp"
#include "steam/reuse_tables.hpp"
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

// How one section is evaluated: the properties' evaluation and the context's kept results
// (null when results are not reused).
struct SectionEvaluation {
  PropertyEvaluation properties;
  steam_reuse::ReuseTables* kept;
};

// (h2 - hf) / (hg - hf), never above 1; no lower limit.
float quality(float h2, float hf, float hg) {
  const ext fraction = checked_div(ext(h2) - ext(hf), ext(hg) - ext(hf), at(QUALITY_DIVISION));
  const float x = store(fraction, at(QUALITY_RESULT));
  return x > 1 ? 1.0f : x;
}

float exit_enthalpy_after(float h1, float drop) {
  return store(ext(h1) - ext(drop), at(EXIT_ENTHALPY_RESULT));
}

// Restarted at 1 psia on every call.
float crossing_pressure_iteration(float p1, float t1, PropertyEvaluation evaluation) {
  NewtonIteration iteration(CROSSING_SITES, evaluation);
  float px = CROSSING_START;
  bool converged = false;
  while (!converged) {
    const float m0 = saturation_margin(p1, t1, px, evaluation);
    const float m1 = saturation_margin(p1, t1, iteration.shifted(px), evaluation);
    converged = iteration.advance(px, m0, m1);
  }
  return px;
}

// The exit-temperature iteration at the exit pressure whose saturated vapour is `exit`; ts and
// hg are the same at every step, so they are formed once.
float exit_temperature_iteration(const SaturatedVapor& exit, float t2, float h2,
                                 PropertyEvaluation evaluation) {
  NewtonIteration iteration(EXIT_TEMPERATURE_SITES, evaluation);
  bool converged = false;
  while (!converged) {
    const float r0 = enthalpy_residual_at(exit, t2, h2, evaluation);
    const float r1 = enthalpy_residual_at(exit, iteration.shifted(t2), h2, evaluation);
    converged = iteration.advance(t2, r0, r1);
  }
  return t2;
}

float crossing_pressure(float p1, float t1, const SectionEvaluation& evaluation) {
  if (evaluation.kept == nullptr) return crossing_pressure_iteration(p1, t1, evaluation.properties);
  auto& table = evaluation.kept->crossing_pressure;
  const auto key = steam_reuse::FloatKey<2>::of({p1, t1});
  if (const float* kept = table.find(key)) return *kept;
  const float px = crossing_pressure_iteration(p1, t1, evaluation.properties);
  table.keep(key, px);
  return px;
}

// The exit temperature at p2 from the start value t2; `exit_saturation` gives the saturated
// vapour at p2 when the iteration has to run. The result depends on p2, t2 and h2 alone, so it
// is kept under their bits whichever path asked for it.
template <class ExitSaturation>
float exit_temperature(float p2, float t2, float h2, ExitSaturation&& exit_saturation,
                       const SectionEvaluation& evaluation) {
  if (evaluation.kept == nullptr) {
    return exit_temperature_iteration(exit_saturation(), t2, h2, evaluation.properties);
  }
  auto& table = evaluation.kept->exit_temperature;
  const auto key = steam_reuse::FloatKey<3>::of({p2, t2, h2});
  if (const float* kept = table.find(key)) return *kept;
  const float temperature =
      exit_temperature_iteration(exit_saturation(), t2, h2, evaluation.properties);
  table.keep(key, temperature);
  return temperature;
}

SectionExit expand(float turbine_efficiency, const SectionInlet& inlet, float exit_pressure,
                   float previous_exit_temperature, const SectionEvaluation& evaluation) {
  const PropertyEvaluation properties = evaluation.properties;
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
  PressureLog inlet_log(p1, INLET_LOG, properties);
  const float ts1 = sat_temp_from_log(inlet_log);
  if (t1 >= ts1) {
    const float crossing = crossing_pressure(p1, t1, evaluation);
    if (p2 >= crossing) {
      // The whole expansion stays superheated. The ideal-gas end temperature starts the exit
      // iteration; its pressure factor is the one of the superheated drop.
      PressureFactor factor(p1, p2, START_TEMPERATURE_RATIO, START_TEMPERATURE_POWER, properties);
      const float start = isentropic_end_temperature(t1, factor, at(START_TEMPERATURE_RESULT));
      const float isentropic_drop = superheat_drop_from_factor(p1, t1, factor);
      const float drop = store(ext(isentropic_drop) * efficiency, at(DROP_RESULT));
      h2 = exit_enthalpy_after(h1, drop);
      x2 = 1;
      t2 = exit_temperature(
          p2, start, h2, [&] { return saturated_vapor(p2, RESIDUAL_LOG, properties); }, evaluation);
    } else {
      // Superheated to the crossing pressure, wet from there to the exit.
      const float superheated_part = superheat_isentropic_drop(p1, t1, crossing, properties);
      const SaturatedVapor at_crossing = saturated_vapor(crossing, CROSSING_LOG, properties);
      const Saturation exit = saturation(p2, EXIT_LOG, properties);
      const float wet_part = wet_drop_from(at_crossing.temperature, at_crossing.enthalpy,
                                           exit.temperature, exit.liquid_enthalpy);
      const float drop =
          store((ext(superheated_part) + ext(wet_part)) * efficiency, at(DROP_RESULT));
      h2 = exit_enthalpy_after(h1, drop);
      x2 = quality(h2, exit.liquid_enthalpy, exit.vapor_enthalpy);
      if (h2 > exit.vapor_enthalpy) {
        // The actual exit is superheated although the isentropic line is wet; the iteration
        // starts from the temperature the caller's variable holds.
        t2 = exit_temperature(
            p2, t2, h2,
            [&] {
              return SaturatedVapor{exit.temperature, exit.vapor_enthalpy};
            },
            evaluation);
      } else {
        t2 = exit.temperature;
      }
    }
  } else {
    // Wet inlet, described by its enthalpy alone: the drop of saturated vapour at p1 scaled
    // down to h1.
    const Saturation exit = saturation(p2, EXIT_LOG, properties);
    t2 = exit.temperature;
    const float hf2 = exit.liquid_enthalpy;
    const float hg1 = sat_vapor_enthalpy_from_log(inlet_log);
    const ext scale = checked_div(ext(h1) - ext(hf2), ext(hg1) - ext(hf2), at(WET_INLET_DIVISION));
    const float saturated_drop = wet_drop_from(ts1, hg1, exit.temperature, hf2);
    const float drop = store(scale * ext(saturated_drop) * efficiency, at(DROP_RESULT));
    h2 = exit_enthalpy_after(h1, drop);
    x2 = quality(h2, hf2, exit.vapor_enthalpy);
  }

  return SectionExit{t2, h2, x2};
}

}  // namespace

float find_crossing_pressure(float p1, float t1, PropertyEvaluation evaluation) {
  return crossing_pressure_iteration(p1, t1, evaluation);
}

float find_crossing_pressure(float p1, float t1) {
  return find_crossing_pressure(p1, t1, default_property_evaluation());
}

float find_exit_temperature(float p2, float t2, float h2, PropertyEvaluation evaluation) {
  return exit_temperature_iteration(saturated_vapor(p2, RESIDUAL_LOG, evaluation), t2, h2,
                                    evaluation);
}

float find_exit_temperature(float p2, float t2, float h2) {
  return find_exit_temperature(p2, t2, h2, default_property_evaluation());
}

SectionExit expand_section(float turbine_efficiency, const SectionInlet& inlet, float exit_pressure,
                           float previous_exit_temperature, CalculationContext& context) {
  return expand(turbine_efficiency, inlet, exit_pressure, previous_exit_temperature,
                SectionEvaluation{context.evaluation(), context.reuse_tables()});
}

SectionExit expand_section(float turbine_efficiency, const SectionInlet& inlet, float exit_pressure,
                           float previous_exit_temperature) {
  return expand(turbine_efficiency, inlet, exit_pressure, previous_exit_temperature,
                SectionEvaluation{default_property_evaluation(), nullptr});
}

}  // namespace heatbal
