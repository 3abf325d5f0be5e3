#pragma once
// Expansion of steam through one turbine section to an extraction or exhaust pressure.

namespace heatbal {

// Forward-difference step (psia for the crossing pressure, F for the exit temperature) and the
// relative tolerance of both Newton iterations.
inline constexpr float DIFF_STEP = 0.001f;
inline constexpr float REL_TOL = 0.001f;

// Writes the exit temperature [F], enthalpy [Btu/lb] and quality of an expansion from the inlet
// state to exit_pressure [psia] whose drop is the isentropic drop times turbine_efficiency.
// On the path where the actual exit is superheated below the crossing pressure, the value of
// exit_temperature on entry is the start of the exit-temperature iteration.
void expand_section(float turbine_efficiency, float inlet_pressure, float inlet_temperature,
                    float inlet_enthalpy, float exit_pressure, float& exit_temperature,
                    float& exit_enthalpy, float& exit_quality);

}  // namespace heatbal
