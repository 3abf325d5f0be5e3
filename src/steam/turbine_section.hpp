#pragma once
// Expansion of steam through one turbine section to an extraction or exhaust pressure.
//
// Cost: 1 logl for the inlet test. A superheated inlet adds 2 logl + 2 powl per step of the
// crossing-pressure iteration (5 or 6 steps for plant states), then either 1 powl + 1 logl
// and 2 expl per step of the exit-temperature iteration (superheated exit), or 1 powl + 2 logl
// (wet exit), with 2 expl per exit-temperature step when that exit is superheated after all.
// A wet inlet costs 1 logl more and nothing else. With the fast evaluation these are calls in
// double, and in extended precision only where a value falls back; a context that reuses
// results skips an iteration whose inputs it has seen (see steam/reuse_tables.hpp).

#include "heatbal/calculation_context.hpp"

namespace heatbal {

// Forward-difference step (psia for the crossing pressure, F for the exit temperature) and the
// relative tolerance of both Newton iterations.
inline constexpr float DIFF_STEP = 0.001f;
inline constexpr float REL_TOL = 0.001f;

// The state a section starts from: pressure [psia], temperature [F], enthalpy [Btu/lb].
struct SectionInlet {
  float pressure = 0;
  float temperature = 0;
  float enthalpy = 0;
};

// The state at the section's exit: temperature [F], enthalpy [Btu/lb] and quality (1 when
// superheated).
struct SectionExit {
  float temperature = 0;
  float enthalpy = 0;
  float quality = 0;
};

// The exit of an expansion from the inlet state to exit_pressure [psia] whose drop is the
// isentropic drop times turbine_efficiency. On the path where the actual exit is superheated
// below the crossing pressure, previous_exit_temperature (the exit temperature the state held
// before) is the start of the exit-temperature iteration. The context gives the evaluation and
// the kept results; without one, the build's default evaluation and no reuse.
SectionExit expand_section(float turbine_efficiency, const SectionInlet& inlet, float exit_pressure,
                           float previous_exit_temperature, CalculationContext& context);
SectionExit expand_section(float turbine_efficiency, const SectionInlet& inlet, float exit_pressure,
                           float previous_exit_temperature);

}  // namespace heatbal
