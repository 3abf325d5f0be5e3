/*
 * Evaluates the property fits and IF97 at the same points and pairs the results in rows. Both
 * comparisons first compute one enthalpy offset and add it to each IF97 enthalpy; temperatures
 * need no such shift. Rows come out in the order of the pressures given, and within a pressure in
 * the order of the temperatures.
 */
#include "if97_cycle/fits_comparison.hpp"

#include "heatbal/if97/us.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {

namespace {

// What IF97 enthalpies need added to stand on the fits' zero, liquid water at 32 F.
double fits_enthalpy_zero() {
  // IF97 gives about -0.01788 Btu/lb here, so the offset is about +0.01788.
  return -if97::us::saturated_liquid_enthalpy(32);
}

}  // namespace

std::vector<SaturationComparison> compare_saturation(std::span<const double> pressures) {
  const double offset = fits_enthalpy_zero();
  std::vector<SaturationComparison> rows;
  for (const double p : pressures) {
    // The fits take float while IF97 and the row keep the double.
    const float fits_p = static_cast<float>(p);
    const if97::us::Saturation saturation = if97::us::saturation_at_pressure(p);
    rows.push_back({
        .pressure = p,
        .fits_temperature = sat_temp(fits_p),
        .if97_temperature = saturation.temperature,
        .fits_liquid_enthalpy = sat_liquid_enthalpy(fits_p),
        .if97_liquid_enthalpy = saturation.hf + offset,
        .fits_vapor_enthalpy = sat_vapor_enthalpy(fits_p),
        .if97_vapor_enthalpy = saturation.hg + offset,
    });
  }
  return rows;
}

std::vector<SuperheatComparison> compare_superheat(std::span<const double> pressures,
                                                   std::span<const double> temperatures) {
  const double offset = fits_enthalpy_zero();
  std::vector<SuperheatComparison> rows;
  for (const double p : pressures) {
    const double saturation = if97::us::saturation_temperature(p);
    for (const double t : temperatures) {
      // IF97's saturation temperature decides for the fits too. At 1000 psia it is about 545 F, so
      // 400 F is left out and 600 F stays; rows must therefore be found by their values, not by
      // position.
      if (t <= saturation) continue;
      rows.push_back({
          .pressure = p,
          .temperature = t,
          .fits_enthalpy = steam_enthalpy(static_cast<float>(p), static_cast<float>(t)),
          .if97_enthalpy = if97::us::enthalpy_pt(p, t) + offset,
      });
    }
  }
  return rows;
}

}  // namespace heatbal
