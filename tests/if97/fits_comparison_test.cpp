// The fits against IF97: the rows of the comparison, and the limits of the fits that the
// user's guide states, checked against IF97.

#include "if97_cycle/fits_comparison.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "heatbal/if97/us.hpp"

namespace heatbal {
namespace {

TEST(FitsComparison, OneSaturationRowPerPressureAndSuperheatOnlyAboveSaturation) {
  const std::vector<SaturationComparison> saturation = compare_saturation(COMPARISON_PRESSURES);
  ASSERT_EQ(saturation.size(), COMPARISON_PRESSURES.size());
  for (std::size_t k = 0; k < saturation.size(); ++k) {
    EXPECT_EQ(saturation[k].pressure, COMPARISON_PRESSURES[k]);
  }
  const std::vector<SuperheatComparison> superheat =
      compare_superheat(COMPARISON_PRESSURES, COMPARISON_TEMPERATURES);
  for (const SuperheatComparison& row : superheat) {
    EXPECT_GT(row.temperature, if97::us::saturation_temperature(row.pressure)) << row.pressure;
  }
  // 400 F lies below saturation from 250 psia on, 600 F from 1543 psia on.
  EXPECT_EQ(superheat.size(), 3 * 5 + 3 * 4 + 3 * 3);
}

TEST(FitsComparison, IF97StandsOnTheFitsZero) {
  // Saturated liquid at 32 F: 0 for the fits' zero, -0.01788 Btu/lb on IF97's own.
  const double p = if97::us::saturation_pressure(32);
  const SaturationComparison row = compare_saturation(std::vector<double>{p}).front();
  EXPECT_NEAR(row.if97_liquid_enthalpy, 0, 1e-9);
  EXPECT_NEAR(if97::us::saturated_liquid_enthalpy(32), -0.01788, 1e-5);
}

TEST(FitsComparison, TheFitsAreClosestAtPlantPressures) {
  for (const SaturationComparison& row : compare_saturation(COMPARISON_PRESSURES)) {
    SCOPED_TRACE(row.pressure);
    if (row.pressure > 1500) continue;
    EXPECT_NEAR(row.temperature_difference(), 0, 0.5);
    EXPECT_NEAR(row.liquid_enthalpy_difference(), 0, 5);
    EXPECT_NEAR(row.vapor_enthalpy_difference(), 0, 8);
  }
  // At 2000 psia the liquid enthalpy is some 14 Btu/lb low and the vapour enthalpy some 25 high.
  const SaturationComparison at_2000 = compare_saturation(std::vector<double>{2000}).front();
  EXPECT_NEAR(at_2000.liquid_enthalpy_difference(), -14, 2);
  EXPECT_NEAR(at_2000.vapor_enthalpy_difference(), 25, 3);
}

TEST(FitsComparison, SuperheatedEnthalpyRunsAboutOnePercentLowAtHighPressureAndTemperature) {
  const std::vector<double> pressures = {500, 1000, 1500, 2000, 2500};
  for (const SuperheatComparison& row : compare_superheat(pressures, std::vector<double>{1000})) {
    const double relative = row.enthalpy_difference() / row.if97_enthalpy;
    EXPECT_LT(relative, -0.005) << row.pressure;
    EXPECT_GT(relative, -0.015) << row.pressure;
  }
}

}  // namespace
}  // namespace heatbal
