// The US-unit layer: converts at the boundary and calls the checked SI functions.

#include "heatbal/if97/us.hpp"

#include "checked_api.hpp"
#include "heatbal/if97/us_units.hpp"
#include "us_conversion.hpp"

namespace heatbal::if97::us {

namespace {

// Goes along with each checked call beside arguments that are already converted to SI, so the tag
// does not mean that those numbers are in US units.
constexpr detail::Units US = detail::Units::us;

// Overload resolution on the SI type picks the matching us_from_si, so the struct results share
// one call. Plain numbers do not come through here: their unit cannot be told from the type, so
// those functions name the converter.
template <typename Value>
auto from_si(const Value& value) {
  return detail::us_from_si(value);
}

}  // namespace

Properties properties_pt(double p, double t) {
  return from_si(detail::checked_properties_pt(mpa_from_psia(p), kelvin_from_fahrenheit(t), US));
}

// Evaluates the whole property set and keeps one member; where enthalpy and entropy are both
// needed, one properties_pt call gives them together.
double enthalpy_pt(double p, double t) {
  return properties_pt(p, t).enthalpy;
}

double entropy_pt(double p, double t) {
  return properties_pt(p, t).entropy;
}

State state_ph(double p, double h) {
  return from_si(detail::checked_state_ph(mpa_from_psia(p), kj_per_kg_from_btu_per_lb(h), US));
}

State state_ps(double p, double s) {
  return from_si(detail::checked_state_ps(mpa_from_psia(p), kj_per_kg_k_from_btu_per_lb_r(s), US));
}

double saturation_temperature(double p) {
  return fahrenheit_from_kelvin(detail::checked_saturation_temperature(mpa_from_psia(p), US));
}

double saturation_pressure(double t) {
  return psia_from_mpa(detail::checked_saturation_pressure(kelvin_from_fahrenheit(t), US));
}

Saturation saturation_at_pressure(double p) {
  return from_si(detail::checked_saturation_at_pressure(mpa_from_psia(p), US));
}

Saturation saturation_at_temperature(double t) {
  return from_si(detail::checked_saturation_at_temperature(kelvin_from_fahrenheit(t), US));
}

// For t = 32 the checked call receives 273.15 K.
double saturated_liquid_enthalpy(double t) {
  return btu_per_lb_from_kj_per_kg(
      detail::checked_saturated_liquid_enthalpy(kelvin_from_fahrenheit(t), US));
}

}  // namespace heatbal::if97::us
