/*
 * Turns the SI result structs into their US counterparts, member by member. The overloads share
 * one name and differ in the argument type, so a caller can convert a result without naming its
 * kind. Each one builds a new value from its argument and evaluates no property again.
 */
#pragma once
// SI results of the checked functions in the US customary units, converted exactly. Internal.

#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"
#include "heatbal/if97/state.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/if97/us_units.hpp"

namespace heatbal::if97::detail {

// Temperature is the one member whose conversion has an offset as well as a factor, so its
// converter must not be used on a temperature difference.
inline us::Properties us_from_si(const if97::Properties& p) {
  return us::Properties{
      .pressure = psia_from_mpa(p.pressure),
      .temperature = fahrenheit_from_kelvin(p.temperature),
      .enthalpy = btu_per_lb_from_kj_per_kg(p.enthalpy),
      .entropy = btu_per_lb_r_from_kj_per_kg_k(p.entropy),
      .specific_volume = ft3_per_lb_from_m3_per_kg(p.specific_volume),
      .region = p.region,
  };
}

// Quality and region carry no unit and are copied as they are.
inline us::State us_from_si(const if97::State& s) {
  return us::State{
      .pressure = psia_from_mpa(s.pressure),
      .temperature = fahrenheit_from_kelvin(s.temperature),
      .enthalpy = btu_per_lb_from_kj_per_kg(s.enthalpy),
      .entropy = btu_per_lb_r_from_kj_per_kg_k(s.entropy),
      .specific_volume = ft3_per_lb_from_m3_per_kg(s.specific_volume),
      .quality = s.quality,
      .region = s.region,
  };
}

inline us::Saturation us_from_si(const if97::Saturation& s) {
  return us::Saturation{
      .pressure = psia_from_mpa(s.pressure),
      .temperature = fahrenheit_from_kelvin(s.temperature),
      .hf = btu_per_lb_from_kj_per_kg(s.hf),
      .hg = btu_per_lb_from_kj_per_kg(s.hg),
      .sf = btu_per_lb_r_from_kj_per_kg_k(s.sf),
      .sg = btu_per_lb_r_from_kj_per_kg_k(s.sg),
      .vf = ft3_per_lb_from_m3_per_kg(s.vf),
      .vg = ft3_per_lb_from_m3_per_kg(s.vg),
  };
}

}  // namespace heatbal::if97::detail
