#pragma once
// The property fits against IF97 along the saturation line and on isobars, for the user's
// guide: rows of values, no printing. US units (psia, F, Btu/lb); IF97 enthalpies are put on
// the fits' zero (liquid water at 32 F has h = 0, 0.01788 Btu/lb above IF97's) so that the
// differences are the fits' own.

#include <array>
#include <span>
#include <vector>

namespace heatbal {

// The pressures of the comparison table [psia].
inline constexpr std::array<double, 9> COMPARISON_PRESSURES = {1,    14.696, 100,  500, 1000,
                                                               1500, 2000,   2500, 3000};
// The temperatures of the superheated isobars [F]; a temperature at or below saturation at a
// pressure is left out there.
inline constexpr std::array<double, 5> COMPARISON_TEMPERATURES = {400, 600, 800, 1000, 1200};

struct SaturationComparison {
  double pressure;              // psia
  double fits_temperature;      // saturation temperature, F
  double if97_temperature;      // F
  double fits_liquid_enthalpy;  // hf, Btu/lb
  double if97_liquid_enthalpy;
  double fits_vapor_enthalpy;  // hg, Btu/lb
  double if97_vapor_enthalpy;

  double temperature_difference() const { return fits_temperature - if97_temperature; }
  double liquid_enthalpy_difference() const { return fits_liquid_enthalpy - if97_liquid_enthalpy; }
  double vapor_enthalpy_difference() const { return fits_vapor_enthalpy - if97_vapor_enthalpy; }
};

struct SuperheatComparison {
  double pressure;       // psia
  double temperature;    // F
  double fits_enthalpy;  // Btu/lb
  double if97_enthalpy;

  double enthalpy_difference() const { return fits_enthalpy - if97_enthalpy; }
};

//! Saturation temperature and enthalpies of the fits and of IF97 at each pressure [psia, below
//! the critical pressure]
std::vector<SaturationComparison> compare_saturation(std::span<const double> pressures);

//! Superheated steam enthalpy of the fits and of IF97 at each pressure and temperature above
//! the saturation temperature there
std::vector<SuperheatComparison> compare_superheat(std::span<const double> pressures,
                                                   std::span<const double> temperatures);

}  // namespace heatbal
