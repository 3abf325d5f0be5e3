// Single-phase properties from (p, T), and the basic equations as public functions.

#include "heatbal/if97/properties.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "basic_equations.hpp"
#include "boundary_lines.hpp"
#include "checked_api.hpp"
#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/errors.hpp"
#include "region_select.hpp"

namespace heatbal::if97 {

namespace detail {

// The check comes first because the region selection has none. The values are SI whatever units
// says; units only sets how an error words them.
Properties checked_properties_pt(double p, double T, Units units) {
  check_pt(p, T, units);
  switch (region_pt_unchecked(p, T)) {
    case Region::liquid:
      return gibbs_properties(region1_gibbs(p, T), p, T, Region::liquid);
    case Region::near_critical: {
      // Region 3 is an equation in density and temperature, so the density that gives p is sought
      // first, on the side of the saturation line where the state lies.
      Properties properties = region3_properties(region3_density(p, T, density_side(p, T)), T);
      // The pressure of the state asked for, not the one the density reproduces to rounding.
      properties.pressure = p;
      return properties;
    }
    default:
      return gibbs_properties(region2_gibbs(p, T), p, T, Region::vapour);
  }
}

}  // namespace detail

Properties properties_pt(double p, double T) {
  return detail::checked_properties_pt(p, T, detail::Units::si);
}

// Nothing here tests that the state lies in region 1: the equation is evaluated wherever check_pt
// lets p and T through, and the result is labelled liquid. region2 does the same with vapour.
Properties region1(double p, double T) {
  detail::check_pt(p, T, detail::Units::si);
  return detail::gibbs_properties(detail::region1_gibbs(p, T), p, T, Region::liquid);
}

Properties region2(double p, double T) {
  detail::check_pt(p, T, detail::Units::si);
  return detail::gibbs_properties(detail::region2_gibbs(p, T), p, T, Region::vapour);
}

Properties region3(double rho, double T) {
  // Any pressure will do for the temperature check; the density has its own.
  detail::check_pt(MAX_PRESSURE, T, detail::Units::si);
  // Written as !(rho > 0) so that NaN is refused too; rho <= 0 would let it pass.
  if (!(rho > 0) || !std::isfinite(rho)) {
    char text[80];
    std::snprintf(text, sizeof text, "IF97: region 3 density %.6g kg/m3 is not above 0", rho);
    throw RangeError(text);
  }
  return detail::region3_properties(rho, T);
}

double region3_density(double p, double T) {
  detail::check_pt(p, T, detail::Units::si);
  // The temperature limits are tested first, so B23 is evaluated only on its own stretch. At 700 K
  // it gives about 30.48 MPa, so 25 MPa is refused and 35 MPa accepted.
  const bool in_region_3 = T >= REGION_13_TEMPERATURE && T <= B23_MAX_TEMPERATURE &&
                           p >= detail::b23_pressure_equation(T);
  if (!in_region_3) {
    using detail::Quantity;
    throw RangeError("IF97: the state " +
                     detail::describe(Quantity::pressure, p, detail::Units::si) + ", " +
                     detail::describe(Quantity::temperature, T, detail::Units::si) +
                     " is not in region 3 (623.15 to 863.15 K, on or above B23)");
  }
  return detail::region3_density(p, T, detail::density_side(p, T));
}

}  // namespace heatbal::if97
