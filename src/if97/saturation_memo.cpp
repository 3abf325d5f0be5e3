// The memo of saturated phases by pressure.

#include "saturation_memo.hpp"

#include "saturation_line.hpp"
#include "saturation_state.hpp"

namespace heatbal::if97::detail {

// Keeps saturation results in a table where a hash of the pressure's bits picks the slot. The
// accessors go through entry, which resets a slot that holds another pressure and computes only
// the temperature; the phases are filled in when first asked for.
SaturationMemo::Entry& SaturationMemo::entry(double p) {
  const std::uint64_t key = std::bit_cast<std::uint64_t>(p);
  std::uint64_t mixed = key * 0x9E3779B97F4A7C15u;
  mixed ^= mixed >> 29;
  const unsigned slot = static_cast<unsigned>((mixed * 0xBF58476D1CE4E5B9u) >> (64 - SLOT_BITS));
  const std::uint64_t bit = std::uint64_t{1} << slot;
  Entry& e = entries_[slot];
  // The used bit is tested first because entries_ has no initialiser, so the key of an unused slot
  // means nothing.
  if ((used_ & bit) == 0 || e.key != key) {
    e.key = key;
    e.temperature = tsat_equation(p);
    e.has_liquid = false;
    e.has_vapour = false;
    used_ |= bit;
  }
  return e;
}

double SaturationMemo::temperature(double p) {
  return entry(p).temperature;
}

Properties SaturationMemo::liquid(double p) {
  Entry& e = entry(p);
  if (!e.has_liquid) {
    e.liquid = saturated_liquid(p, e.temperature);
    // Set only after the evaluation, so an exception there leaves the phase marked as missing.
    e.has_liquid = true;
  }
  return e.liquid;
}

Properties SaturationMemo::vapour(double p) {
  Entry& e = entry(p);
  if (!e.has_vapour) {
    e.vapour = saturated_vapour(p, e.temperature);
    e.has_vapour = true;
  }
  return e.vapour;
}

Saturation SaturationMemo::saturation(double p) {
  const Properties l = liquid(p);
  const Properties v = vapour(p);
  return Saturation{
      .pressure = p,
      .temperature = entry(p).temperature,
      .hf = l.enthalpy,
      .hg = v.enthalpy,
      .sf = l.entropy,
      .sg = v.entropy,
      .vf = l.specific_volume,
      .vg = v.specific_volume,
  };
}

}  // namespace heatbal::if97::detail
