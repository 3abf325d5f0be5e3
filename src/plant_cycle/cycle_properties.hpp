#pragma once
// Every water and steam property the plant cycle uses, in the plant's own units: the one place
// the cycle calls IAPWS-IF97.
//
// IF97 itself works in SI (MPa, K, kJ/kg, kJ/(kg K)). A US plant is calculated through the
// if97::us functions, which convert at their boundary and call the same SI equations; an SI
// plant converts bar and C here, with exact factors. The cycle's own arithmetic (balances,
// mixing, powers) therefore runs in the plant's units, and a US plant repeats, operation for
// operation, the arithmetic of the screen file's IF97 balance, which works in psia, F and
// Btu/lb: that is what keeps the classic plant's results the same to the bit.
//
// The calculation context is handed to every call: a plant's property calls go through its
// kept IF97 results (context.if97_properties(), keyed on the exact bits of their arguments in
// the units the IF97 functions are called in: psia, F and Btu for a US plant, MPa, K and kJ for
// an SI one), so every double is the one the call computes.

#include <optional>

#include "heatbal/calculation_context.hpp"
#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/property_cache.hpp"
#include "heatbal/if97/region.hpp"
#include "heatbal/if97/saturation.hpp"
#include "heatbal/if97/state.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/plant/plant_description.hpp"

namespace heatbal::plant {

// A state in the plant's units.
struct CycleState {
  double temperature;
  double enthalpy;
  double entropy;
  std::optional<double> quality;  // from IF97: 0 to 1 wet, 0 liquid, 1 vapour, none supercritical
  if97::Region region;
};

// The saturated liquid and vapour at a pressure, in the plant's units.
struct CycleSaturation {
  double temperature;
  double hf, hg;
  double sf, sg;
};

class CycleProperties {
 public:
  CycleProperties(UnitSystem units, CalculationContext& context)
      : units_(units), context_(context) {}

  UnitSystem units() const { return units_; }
  CalculationContext& context() const { return context_; }

  //! Saturation temperature at p [psia | bar] -> F | C
  double saturation_temperature(double p) const {
    if (us()) return context_.if97_properties().saturation_temperature(p);
    return celsius(context_.if97_properties().si_saturation_temperature(mpa(p)));
  }
  //! Saturation pressure at t [F | C] -> psia | bar
  double saturation_pressure(double t) const {
    if (us()) return context_.if97_properties().saturation_pressure(t);
    return bar(context_.if97_properties().si_saturation_pressure(kelvin(t)));
  }
  //! Enthalpy of saturated liquid at t [F | C] -> Btu/lb | kJ/kg
  double saturated_liquid_enthalpy(double t) const {
    if (us()) return context_.if97_properties().saturated_liquid_enthalpy(t);
    return context_.if97_properties().si_saturated_liquid_enthalpy(kelvin(t));
  }
  //! Saturated liquid and vapour at p [psia | bar]
  CycleSaturation saturation_at_pressure(double p) const {
    if (us()) {
      const if97::us::Saturation s = context_.if97_properties().saturation_at_pressure(p);
      return {s.temperature, s.hf, s.hg, s.sf, s.sg};
    }
    const if97::Saturation s = context_.if97_properties().si_saturation_at_pressure(mpa(p));
    return {celsius(s.temperature), s.hf, s.hg, s.sf, s.sg};
  }
  //! Saturated liquid and vapour at t [F | C]
  CycleSaturation saturation_at_temperature(double t) const {
    if (us()) {
      const if97::us::Saturation s = context_.if97_properties().saturation_at_temperature(t);
      return {s.temperature, s.hf, s.hg, s.sf, s.sg};
    }
    const if97::Saturation s = context_.if97_properties().si_saturation_at_temperature(kelvin(t));
    return {celsius(s.temperature), s.hf, s.hg, s.sf, s.sg};
  }
  //! Single-phase state at p [psia | bar], t [F | C]
  CycleState state_pt(double p, double t) const {
    if (us()) {
      const if97::us::Properties s = context_.if97_properties().properties_pt(p, t);
      return {s.temperature, s.enthalpy, s.entropy, std::nullopt, s.region};
    }
    const if97::Properties s = context_.if97_properties().si_properties_pt(mpa(p), kelvin(t));
    return {celsius(s.temperature), s.enthalpy, s.entropy, std::nullopt, s.region};
  }
  //! State at p [psia | bar], h [Btu/lb | kJ/kg]
  CycleState state_ph(double p, double h) const {
    if (us()) return from_us(context_.if97_properties().state_ph(p, h));
    return from_si(context_.if97_properties().si_state_ph(mpa(p), h));
  }
  //! State at p [psia | bar], s [Btu/(lb R) | kJ/(kg K)]
  CycleState state_ps(double p, double s) const {
    if (us()) return from_us(context_.if97_properties().state_ps(p, s));
    return from_si(context_.if97_properties().si_state_ps(mpa(p), s));
  }

 private:
  bool us() const { return units_ == UnitSystem::us; }
  // bar <-> MPa and C <-> K: exact decimal factors, each a single correctly rounded operation.
  static double mpa(double bar) { return bar / 10; }
  static double bar(double mpa) { return mpa * 10; }
  static double kelvin(double celsius) { return celsius + 273.15; }
  static double celsius(double kelvin) { return kelvin - 273.15; }

  static CycleState from_us(const if97::us::State& s) {
    return {s.temperature, s.enthalpy, s.entropy, s.quality, s.region};
  }
  static CycleState from_si(const if97::State& s) {
    return {celsius(s.temperature), s.enthalpy, s.entropy, s.quality, s.region};
  }

  UnitSystem units_;
  CalculationContext& context_;
};

}  // namespace heatbal::plant
