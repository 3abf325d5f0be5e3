// The verification values of the IAPWS-IF97 release, each met to the nine figures printed.

#include <gtest/gtest.h>

#include "digits.hpp"
#include "heatbal/if97/backward.hpp"
#include "heatbal/if97/boundaries.hpp"
#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"

namespace heatbal::if97 {
namespace {

using testing::meets_printed_digits;

// Counts significant figures, not decimals. The e-notation values below carry ten digits, the last
// one a zero that adds no figure: 1.002151680e-03 is compared as 0.00100215168.
constexpr int FIGURES = 9;

// One verification point of a basic equation: (p, T) for regions 1 and 2, (rho, T) for region 3,
// and the six printed values; `first` is v for regions 1 and 2 and p for region 3.
struct BasicPoint {
  // Selects the equation to call, and with it the meaning of `given` and `first`; the two must
  // change together.
  int region;
  double given;  // p [MPa] or rho [kg/m3]
  double T;      // K
  // The rows fill these by position, so the order must stay as it is. Energies are in kJ/kg, s and
  // cp in kJ/(kg K), w in m/s. A row can be checked by h = u + p v: for the first, 112.324818 + 3
  // * 1.00215168 = 115.331273.
  double first, h, u, s, cp, w;
};

// Tables 5, 15 and 33 of the release.
constexpr BasicPoint BASIC_POINTS[] = {
    {1, 3, 300, 1.002151680e-03, 1.153312730e+02, 1.123248180e+02, 3.922947920e-01, 4.173012180e+00,
     1.507739210e+03},
    {1, 80, 300, 9.711808940e-04, 1.841428280e+02, 1.064483560e+02, 3.685638520e-01,
     4.010089870e+00, 1.634690540e+03},
    {1, 3, 500, 1.202418000e-03, 9.755422390e+02, 9.719349850e+02, 2.580419120e+00, 4.655806820e+00,
     1.240713370e+03},
    {2, 0.0035, 300, 3.949138660e+01, 2.549911450e+03, 2.411691600e+03, 8.522389670e+00,
     1.913001620e+00, 4.279201720e+02},
    {2, 0.0035, 700, 9.230158980e+01, 3.335683750e+03, 3.012628190e+03, 1.017499960e+01,
     2.081412740e+00, 6.442890680e+02},
    {2, 30, 700, 5.429466190e-03, 2.631494740e+03, 2.468610760e+03, 5.175402980e+00,
     1.035050920e+01, 4.803865230e+02},
    {3, 500, 650, 2.558370180e+01, 1.863430190e+03, 1.812262790e+03, 4.054272730e+00,
     1.389357170e+01, 5.020055540e+02},
    {3, 200, 650, 2.229306430e+01, 2.375124010e+03, 2.263658680e+03, 4.854387920e+00,
     4.465793420e+01, 3.834445940e+02},
    {3, 500, 750, 7.830956390e+01, 2.258688450e+03, 2.102069320e+03, 4.469719060e+00,
     6.341653590e+00, 7.606960410e+02},
};

TEST(If97Verification, BasicEquationsOfRegions1To3) {
  for (const BasicPoint& point : BASIC_POINTS) {
    SCOPED_TRACE(::testing::Message()
                 << "region " << point.region << " at " << point.given << ", " << point.T << " K");
    // Any region number other than 1 or 2 goes to region 3, whose first argument is the density,
    // not the pressure.
    const Properties properties = point.region == 1   ? region1(point.given, point.T)
                                  : point.region == 2 ? region2(point.given, point.T)
                                                      : region3(point.given, point.T);
    // Region 3 is given the density, so its specific volume would only be the reciprocal of the
    // input; the pressure is what the equation calculates.
    const double first = point.region == 3 ? properties.pressure : properties.specific_volume;
    // These are EXPECT checks, so one property that misses its digits does not hide the others of
    // the same point.
    EXPECT_TRUE(meets_printed_digits(first, point.first, FIGURES))
        << (point.region == 3 ? "p" : "v");
    EXPECT_TRUE(meets_printed_digits(properties.enthalpy, point.h, FIGURES)) << "h";
    EXPECT_TRUE(meets_printed_digits(properties.internal_energy, point.u, FIGURES)) << "u";
    EXPECT_TRUE(meets_printed_digits(properties.entropy, point.s, FIGURES)) << "s";
    EXPECT_TRUE(meets_printed_digits(properties.isobaric_heat_capacity, point.cp, FIGURES)) << "cp";
    EXPECT_TRUE(meets_printed_digits(properties.speed_of_sound, point.w, FIGURES)) << "w";
  }
}

TEST(If97Verification, SaturationLineAndB23) {
  // Tables 35 and 36, and the B23 check values.
  struct Case {
    const char* name;
    // One signature serves both directions of a line, so the units of `given` and `printed` depend
    // on the row: K to MPa for psat and pB23, MPa to K for Tsat, kJ/kg to MPa for pB2bc.
    double (*function)(double);
    double given, printed;
  };
  const Case cases[] = {
      {"psat(300 K)", saturation_pressure, 300, 3.536589410e-03},
      {"psat(500 K)", saturation_pressure, 500, 2.638897760e+00},
      {"psat(600 K)", saturation_pressure, 600, 1.234431460e+01},
      {"Tsat(0.1 MPa)", saturation_temperature, 0.1, 3.727559190e+02},
      {"Tsat(1 MPa)", saturation_temperature, 1, 4.530356320e+02},
      {"Tsat(10 MPa)", saturation_temperature, 10, 5.841494880e+02},
      {"pB23(623.15 K)", b23_pressure, 623.15, 1.652916430e+01},
      {"pB2bc(3516.004323 kJ/kg)", b2bc_pressure, 3516.004323, 100.0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(meets_printed_digits(c.function(c.given), c.printed, FIGURES)) << c.name;
  }
  // The B23 temperature check is printed for p = 16.5292 MPa, pB23(623.15 K) rounded to six
  // figures; T moves 9.7 K per MPa there, so it meets 623.150 K to those six figures, and the
  // unrounded pressure gives 623.15 K back to nine.
  EXPECT_TRUE(meets_printed_digits(b23_temperature(16.5292), 623.150, 6));
  // Rounding raised the pressure by 16.5292 - 16.5291643 = 0.0000357 MPa, which shifts T by about
  // 0.00035 K. Six figures do not show that, but nine resolve 0.000001 K, so only the unrounded
  // pressure can be used here.
  EXPECT_TRUE(meets_printed_digits(b23_temperature(b23_pressure(623.15)), 623.15, FIGURES));
}

// The sub-region functions are called by name, so the choice between 2a, 2b and 2c plays no part
// here; the next test covers it.
TEST(If97Verification, BackwardEquationsOfRegions1And2) {
  // Tables 7, 9, 24 and 29: the backward equations alone, without refinement.
  struct Case {
    const char* equation;
    double (*function)(double, double);
    // `given` is h in kJ/kg or s in kJ/(kg K), as the equation's label tells; p is in MPa and T in
    // K.
    double p, given, T;
  };
  // Temperatures from 1000 K up have one decimal fewer, 1010.77577 against 575.373370, because
  // each is written to nine figures.
  const Case cases[] = {
      {"T1(p,h)", region1_temperature_ph, 3, 500, 391.798509},
      {"T1(p,h)", region1_temperature_ph, 80, 500, 378.108626},
      {"T1(p,h)", region1_temperature_ph, 80, 1500, 611.041229},
      {"T1(p,s)", region1_temperature_ps, 3, 0.5, 307.842258},
      {"T1(p,s)", region1_temperature_ps, 80, 0.5, 309.979785},
      {"T1(p,s)", region1_temperature_ps, 80, 3, 565.899909},
      {"T2a(p,h)", region2a_temperature_ph, 0.001, 3000, 534.433241},
      {"T2a(p,h)", region2a_temperature_ph, 3, 3000, 575.373370},
      {"T2a(p,h)", region2a_temperature_ph, 3, 4000, 1010.77577},
      {"T2b(p,h)", region2b_temperature_ph, 5, 3500, 801.299102},
      {"T2b(p,h)", region2b_temperature_ph, 5, 4000, 1015.31583},
      {"T2b(p,h)", region2b_temperature_ph, 25, 3500, 875.279054},
      {"T2c(p,h)", region2c_temperature_ph, 40, 2700, 743.056411},
      {"T2c(p,h)", region2c_temperature_ph, 60, 2700, 791.137067},
      {"T2c(p,h)", region2c_temperature_ph, 60, 3200, 882.756860},
      {"T2a(p,s)", region2a_temperature_ps, 0.1, 7.5, 399.517097},
      {"T2a(p,s)", region2a_temperature_ps, 0.1, 8, 514.127081},
      {"T2a(p,s)", region2a_temperature_ps, 2.5, 8, 1039.84917},
      {"T2b(p,s)", region2b_temperature_ps, 8, 6, 600.484040},
      {"T2b(p,s)", region2b_temperature_ps, 8, 7.5, 1064.95556},
      {"T2b(p,s)", region2b_temperature_ps, 90, 6, 1038.01126},
      {"T2c(p,s)", region2c_temperature_ps, 20, 5.75, 697.992849},
      {"T2c(p,s)", region2c_temperature_ps, 80, 5.25, 854.011484},
      {"T2c(p,s)", region2c_temperature_ps, 80, 5.75, 949.017998},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(meets_printed_digits(c.function(c.p, c.given), c.T, FIGURES))
        << c.equation << " at " << c.p << " MPa, " << c.given;
  }
}

TEST(If97Verification, Region2SubRegionsChosenAsTheReleaseDefinesThem) {
  // Each verification state of a sub-region lies in it, so the combined equation agrees.
  struct Case {
    double p, given;
    // The equation that the combined function is expected to pick for this state.
    double (*sub_region)(double, double);
  };
  const Case by_enthalpy[] = {
      {0.001, 3000, region2a_temperature_ph}, {3, 4000, region2a_temperature_ph},
      {5, 3500, region2b_temperature_ph},     {25, 3500, region2b_temperature_ph},
      {40, 2700, region2c_temperature_ph},    {60, 3200, region2c_temperature_ph},
  };
  for (const Case& c : by_enthalpy) {
    // Exact equality is meant: the same equation with the same arguments gives the same bits.
    // Neighbouring equations nearly agree close to their boundary, so a tolerance could let a
    // wrong choice pass.
    EXPECT_EQ(region2_temperature_ph(c.p, c.given), c.sub_region(c.p, c.given))
        << c.p << " MPa, h " << c.given;
  }
  // Here the pressure separates 2a from the rest, and above 4 MPa the entropy 5.85 kJ/(kg K)
  // separates 2b from 2c: at 80 MPa, 5.25 is in 2c, and at 90 MPa, 6 is in 2b.
  const Case by_entropy[] = {
      {0.1, 7.5, region2a_temperature_ps}, {2.5, 8, region2a_temperature_ps},
      {8, 6, region2b_temperature_ps},     {90, 6, region2b_temperature_ps},
      {20, 5.75, region2c_temperature_ps}, {80, 5.25, region2c_temperature_ps},
  };
  for (const Case& c : by_entropy) {
    EXPECT_EQ(region2_temperature_ps(c.p, c.given), c.sub_region(c.p, c.given))
        << c.p << " MPa, s " << c.given;
  }
  // Just below 4 MPa 2a, just above it 2b (above B2bc) or 2c (below B2bc); on B2bc itself 2b.
  EXPECT_EQ(region2_temperature_ph(4, 2800), region2a_temperature_ph(4, 2800));
  // The enthalpy is the same as in the check at 4 MPa, so the pressure alone changes the equation;
  // 4 MPa itself still belongs to 2a.
  EXPECT_EQ(region2_temperature_ph(4.01, 2800), region2b_temperature_ph(4.01, 2800));
  // Calculated rather than typed in, since a rounded enthalpy could fall just below the line,
  // where 2c applies.
  const double h_on_b2bc = b2bc_enthalpy(50);
  EXPECT_EQ(region2_temperature_ph(50, h_on_b2bc), region2b_temperature_ph(50, h_on_b2bc));
  // A step of 1 kJ/kg down at the same pressure is enough to leave 2b.
  EXPECT_EQ(region2_temperature_ph(50, h_on_b2bc - 1), region2c_temperature_ph(50, h_on_b2bc - 1));
  EXPECT_EQ(region2_temperature_ps(10, 5.85), region2b_temperature_ps(10, 5.85));
  // The entropy boundary also belongs to 2b: 5.85 itself is taken there, and 5.84 is the first
  // side of 2c.
  EXPECT_EQ(region2_temperature_ps(10, 5.84), region2c_temperature_ps(10, 5.84));
}

}  // namespace
}  // namespace heatbal::if97
