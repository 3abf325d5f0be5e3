// States outside the range: an error that names the state and the limit, in the caller's units,
// and never a NaN or an extrapolated number.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "heatbal/if97/boundaries.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"
#include "heatbal/if97/state.hpp"
#include "heatbal/if97/us.hpp"

namespace heatbal::if97 {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// The message of the RangeError a call throws, or a note that it threw none.
std::string range_error_of(const std::function<void()>& call) {
  // Only RangeError is turned into text. Another exception type leaves the function and fails the
  // test, so an error of the wrong kind cannot pass as a missing one.
  try {
    call();
  } catch (const RangeError& error) {
    return error.what();
  }
  return "(no RangeError)";
}

// Each message is compared whole, so the wording, the units and the six significant digits of the
// numbers are all fixed by these cases. A change to the error text must be made here too.
TEST(If97RangeError, MessagesNameTheStateAndTheLimit) {
  struct Case {
    const char* call;
    std::function<void()> function;
    const char* message;
  };
  // The US limits are the SI ones converted: 273.15 K is 32 F and 1073.15 K is 1472 F. The
  // pressure 1e-310 is a subnormal double above 0, so it passes the sign check and meets the limit
  // of 1e-300 MPa instead. In the last case 700 K lies within the temperatures of region 3, but 10
  // MPa is below the whole B23 line, which starts near 16.53 MPa.
  const Case cases[] = {
      {"T above", [] { properties_pt(10, 1200); },
       "IF97: temperature 1200 K at 10 MPa is above the range 273.15 to 1073.15 K"},
      {"T below", [] { properties_pt(10, 250); },
       "IF97: temperature 250 K at 10 MPa is below the range 273.15 to 1073.15 K"},
      {"T not a number", [] { properties_pt(10, NOT_A_NUMBER); },
       "IF97: temperature nan K at 10 MPa is not a number"},
      {"p above", [] { properties_pt(150, 500); },
       "IF97: pressure 150 MPa is above the highest pressure 100 MPa"},
      {"p zero", [] { state_ph(0, 1000); }, "IF97: pressure 0 MPa is not above 0"},
      {"p negative", [] { properties_pt(-1, 500); }, "IF97: pressure -1 MPa is not above 0"},
      {"p denormal", [] { properties_pt(1e-310, 500); },
       "IF97: pressure 1e-310 MPa is below the lowest pressure computed, 1e-300 MPa"},
      {"h above", [] { state_ph(10, 5000); },
       "IF97: enthalpy 5000 kJ/kg at 10 MPa is above the range 10.0693 to 4114.73 kJ/kg "
       "(273.15 to 1073.15 K)"},
      {"h below", [] { state_ph(10, -100); },
       "IF97: enthalpy -100 kJ/kg at 10 MPa is below the range 10.0693 to 4114.73 kJ/kg "
       "(273.15 to 1073.15 K)"},
      {"s above", [] { state_ps(10, 20); },
       "IF97: entropy 20 kJ/(kg K) at 10 MPa is above the range 0.000338357 to 7.40867 kJ/(kg K) "
       "(273.15 to 1073.15 K)"},
      {"saturation above the critical pressure", [] { saturation_at_pressure(25); },
       "IF97: no saturation at pressure 25 MPa: it is above the critical pressure 22.064 MPa"},
      {"saturation above the critical temperature", [] { saturation_pressure(700); },
       "IF97: no saturation at temperature 700 K: it is above the critical temperature "
       "647.096 K"},
      {"saturation below the range", [] { saturation_temperature(0.0001); },
       "IF97: no saturation at pressure 0.0001 MPa: it is below the saturation pressure "
       "0.000611213 MPa at 273.15 K"},
      {"US temperature", [] { us::properties_pt(1450, 1700); },
       "IF97: temperature 1700 F at 1450 psia is above the range 32 to 1472 F"},
      {"US enthalpy", [] { us::state_ph(1450, 2000); },
       "IF97: enthalpy 2000 Btu/lb at 1450 psia is above the range 4.32791 to 1769.02 Btu/lb "
       "(32 to 1472 F)"},
      {"US saturation", [] { us::saturation_temperature(3500); },
       "IF97: no saturation at pressure 3500 psia: it is above the critical pressure 3200.11 "
       "psia"},
      {"B23 beyond its line", [] { b23_pressure(500); },
       "IF97: B23 temperature 500 K is outside the line's range 623.15 to 863.15 K"},
      {"region 3 density outside region 3", [] { region3_density(10, 700); },
       "IF97: the state 10 MPa, 700 K is not in region 3 (623.15 to 863.15 K, on or above B23)"},
  };
  // The left side is a std::string, so this compares characters and not pointers.
  for (const Case& c : cases) EXPECT_EQ(range_error_of(c.function), c.message) << c.call;
}

TEST(If97RangeError, IsARuntimeError) {
  // EXPECT_THROW also accepts a type derived from the one named. The two checks together show that
  // a handler for std::runtime_error or for the library's own Error catches a range error.
  EXPECT_THROW(properties_pt(10, 1200), std::runtime_error);
  EXPECT_THROW(properties_pt(10, 1200), Error);
}

TEST(If97RangeError, EveryStateGivesANumberOrAnError) {
  // Pressures and enthalpies or entropies from far outside the range to its edges: each call
  // either returns finite values or throws RangeError.
  const double pressures[] = {-1,       0,   1e-300,  1e-12,  1e-6,
                              0.000611, 0.1, 16.529,  22.064, 22.0641,
                              99.999,   100, 100.001, 1e300,  NOT_A_NUMBER};
  const double enthalpies[] = {-1e300, -100, -0.05, 0,    50,   500, 1500,        2000,
                               2100,   2500, 3000,  4000, 4200, 1e6, NOT_A_NUMBER};
  const double entropies[] = {-1, -0.01, 0, 0.5, 3, 4.4, 5, 6, 8, 10, 12, 30, NOT_A_NUMBER};
  // An absent quality counts as finite, because states above the critical pressure have none.
  const auto finite = [](const State& s) {
    return std::isfinite(s.temperature) && std::isfinite(s.enthalpy) && std::isfinite(s.entropy) &&
           std::isfinite(s.specific_volume) && (!s.quality || std::isfinite(*s.quality));
  };
  for (const double p : pressures) {
    for (const double h : enthalpies) {
      // A RangeError is an accepted outcome and is swallowed. Another exception type ends the test
      // as a failure, and a NaN argument that got through to a NaN result would fail the check on
      // finite values.
      try {
        EXPECT_TRUE(finite(state_ph(p, h))) << p << " MPa, h " << h;
        // Reached only when state_ph accepted the pair, so the pressure is within range here. As
        // 1000 K lies inside 273.15 to 1073.15 K, finite properties are expected at that pressure.
        const Properties at_1000_K = properties_pt(p, 1000);
        EXPECT_TRUE(std::isfinite(at_1000_K.specific_volume) && std::isfinite(at_1000_K.entropy))
            << p << " MPa";
      } catch (const RangeError&) {
      }
    }
    // The entropies have a loop of their own, so a pressure is tried with them even when each
    // enthalpy was refused.
    for (const double s : entropies) {
      try {
        EXPECT_TRUE(finite(state_ps(p, s))) << p << " MPa, s " << s;
      } catch (const RangeError&) {
      }
    }
  }
}

}  // namespace
}  // namespace heatbal::if97
