#pragma once
// The saturated phases at the pressures met lately, kept under the exact bits of the pressure.
// Internal.
//
// Telling the region of a state given by p and h or s needs the saturated vapour (and often the
// liquid) at p, and the saturation at a pressure is the same two phases: a cycle asks for them
// at the same few pressures again and again (a turbine point's h(p, s) and T(p, h), a heater's
// shell, a pump's outlet). Each phase is evaluated on first use, by the same functions as
// without the memo, so every double is the one they give. The table is small and fixed: a
// pressure whose slot another one took is evaluated again.

#include <array>
#include <bit>
#include <cstdint>

#include "heatbal/if97/properties.hpp"
#include "heatbal/if97/saturation.hpp"

namespace heatbal::if97::detail {

class SaturationMemo {
 public:
  //! tsat_equation(p) [K] at p [MPa], p within the saturation range
  double temperature(double p);
  //! saturated_liquid(p, tsat_equation(p))
  Properties liquid(double p);
  //! saturated_vapour(p, tsat_equation(p))
  Properties vapour(double p);
  //! saturation_state(p, tsat_equation(p))
  Saturation saturation(double p);

 private:
  static constexpr unsigned SLOT_BITS = 6;

  struct Entry {
    std::uint64_t key;
    double temperature;
    bool has_liquid;
    bool has_vapour;
    Properties liquid;
    Properties vapour;
  };

  Entry& entry(double p);

  std::uint64_t used_ = 0;  // one bit per slot
  std::array<Entry, std::size_t{1} << SLOT_BITS> entries_;
};

}  // namespace heatbal::if97::detail
