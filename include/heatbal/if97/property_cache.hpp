#pragma once
// The property functions of IAPWS-IF97, in US units (us.hpp) and in SI (properties.hpp,
// state.hpp, saturation.hpp), with their results kept for calls to come: a call whose
// arguments have exactly the bits of an earlier one returns that call's result, so every double
// is the one the function itself gives (+0 and -0, and every NaN pattern, are different
// arguments). A call that throws keeps nothing and throws again next time. Each function has a
// table of its own, bounded: when one fills up it starts afresh.
//
// Calls that are new share the saturated phases at a pressure among themselves: a state from
// (p, h) or (p, s) and the saturation at p evaluate the phases at p once (the same doubles,
// found again by the bits of p in MPa).
//
// An object belongs to one thread at a time (a calculation context owns one); objects share
// nothing, so any number of them may be used at once.
//
//   heatbal::if97::PropertyCache steam;               // results kept
//   double h = steam.enthalpy_pt(1390, 1000);         // psia, F -> Btu/lb
//   heatbal::if97::PropertyCache direct(PropertyCache::Keeping::off);  // every call computed

#include <cstddef>
#include <memory>

#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"
#include "heatbal/if97/state.hpp"
#include "heatbal/if97/us.hpp"

namespace heatbal::if97 {

class PropertyCache {
 public:
  enum class Keeping : unsigned char { on, off };

  explicit PropertyCache(Keeping keeping = Keeping::on);
  PropertyCache(const PropertyCache&) = delete;
  PropertyCache& operator=(const PropertyCache&) = delete;
  PropertyCache(PropertyCache&&) noexcept;
  PropertyCache& operator=(PropertyCache&&) noexcept;
  ~PropertyCache();

  Keeping keeping() const { return keeping_; }

  //! us::properties_pt: p [psia], t [F]
  us::Properties properties_pt(double p, double t);
  //! us::enthalpy_pt: p [psia], t [F] -> Btu/lb
  double enthalpy_pt(double p, double t);
  //! us::state_ph: p [psia], h [Btu/lb]
  us::State state_ph(double p, double h);
  //! us::state_ps: p [psia], s [Btu/(lb R)]
  us::State state_ps(double p, double s);
  //! us::saturation_temperature: p [psia] -> F
  double saturation_temperature(double p);
  //! us::saturation_at_pressure: p [psia]
  us::Saturation saturation_at_pressure(double p);
  //! us::saturated_liquid_enthalpy: t [F] -> Btu/lb
  double saturated_liquid_enthalpy(double t);
  //! us::saturation_pressure: t [F] -> psia
  double saturation_pressure(double t);
  //! us::saturation_at_temperature: t [F]
  us::Saturation saturation_at_temperature(double t);

  //! properties_pt (SI): p [MPa], T [K]
  Properties si_properties_pt(double p, double T);
  //! state_ph (SI): p [MPa], h [kJ/kg]
  State si_state_ph(double p, double h);
  //! state_ps (SI): p [MPa], s [kJ/(kg K)]
  State si_state_ps(double p, double s);
  //! saturation_temperature (SI): p [MPa] -> K
  double si_saturation_temperature(double p);
  //! saturation_at_pressure (SI): p [MPa]
  Saturation si_saturation_at_pressure(double p);
  //! saturated_liquid_enthalpy (SI): T [K] -> kJ/kg
  double si_saturated_liquid_enthalpy(double T);
  //! saturation_pressure (SI): T [K] -> MPa
  double si_saturation_pressure(double T);
  //! saturation_at_temperature (SI): T [K]
  Saturation si_saturation_at_temperature(double T);

  //! The results kept, over all functions
  std::size_t size() const;
  //! Forgets every result kept
  void clear();

 private:
  struct Tables;
  Keeping keeping_;
  std::unique_ptr<Tables> tables_;  // made on the first call that keeps a result
  Tables& tables();
};

}  // namespace heatbal::if97
