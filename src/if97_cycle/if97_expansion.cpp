/*
 * Expands steam through a turbine section with two property lookups, one at the inlet's entropy
 * and one at the real exit enthalpy. An inlet is computed once and can serve several exits, since
 * each expansion starts from the line inlet and not from the section before. The overloads without
 * a cache make one with keeping off and forward to the others, so the arithmetic exists once.
 */
#include "if97_cycle/if97_expansion.hpp"

#include "heatbal/if97/property_cache.hpp"
#include "heatbal/if97/us.hpp"

namespace heatbal {

If97LineInlet if97_line_inlet(if97::PropertyCache& steam, double pressure, double temperature) {
  const if97::us::Properties inlet = steam.properties_pt(pressure, temperature);
  return {pressure, temperature, inlet.enthalpy, inlet.entropy};
}

If97LineInlet if97_line_inlet(double pressure, double temperature) {
  if97::PropertyCache direct(if97::PropertyCache::Keeping::off);
  return if97_line_inlet(direct, pressure, temperature);
}

If97SectionExit if97_expand(if97::PropertyCache& steam, const If97LineInlet& inlet,
                            double exit_pressure, double turbine_efficiency) {
  const double isentropic_exit = steam.state_ps(exit_pressure, inlet.entropy).enthalpy;
  // With 1500 Btu/lb at the inlet, 1000 at the isentropic exit and an efficiency of 0.9, the drop
  // is 450 and the exit enthalpy 1050.
  const double drop = turbine_efficiency * (inlet.enthalpy - isentropic_exit);
  const if97::us::State exit = steam.state_ph(exit_pressure, inlet.enthalpy - drop);
  // A superheated exit counts as quality 1, as in the fits; so does steam above the critical
  // pressure, where quality is not defined.
  return {exit.temperature, exit.enthalpy, exit.quality.value_or(1.0)};
}

If97SectionExit if97_expand(const If97LineInlet& inlet, double exit_pressure,
                            double turbine_efficiency) {
  if97::PropertyCache direct(if97::PropertyCache::Keeping::off);
  return if97_expand(direct, inlet, exit_pressure, turbine_efficiency);
}

}  // namespace heatbal
