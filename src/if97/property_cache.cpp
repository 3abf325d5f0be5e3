// Tables of kept property results, keyed on the bits of the arguments.

#include "heatbal/if97/property_cache.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "checked_api.hpp"
#include "heatbal/if97/us_units.hpp"
#include "saturation_memo.hpp"
#include "us_conversion.hpp"

namespace heatbal::if97 {

namespace {

// The arguments of one call as their bit patterns.
template <std::size_t N>
struct Key {
  std::array<std::uint64_t, N> bits{};

  // Equal bits, not equal values: a NaN matches itself, and 0.0 and -0.0 are kept apart. A kept
  // result is thus returned only for exactly the arguments it was computed from.
  bool operator==(const Key& other) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (bits[i] != other.bits[i]) return false;
    }
    return true;
  }

  // Round doubles such as 100.0 differ only in their high bits, while the table picks a slot by
  // the low bits of the hash. The multiplication spreads differences upward only, so the shift is
  // needed to bring them back down.
  std::uint64_t hash() const {
    std::uint64_t h = 0x9E3779B97F4A7C15u;
    for (const std::uint64_t word : bits) {
      h ^= word;
      h *= 0xBF58476D1CE4E5B9u;
      h ^= h >> 31;
    }
    return h;
  }
};

template <typename... Doubles>
Key<sizeof...(Doubles)> key_of(Doubles... values) {
  return Key<sizeof...(Doubles)>{{std::bit_cast<std::uint64_t>(values)...}};
}

// An open-addressing table. It starts small, doubles while under MAX_SLOTS, and when the
// largest table is half full starts afresh, so that a long study in one context keeps its
// memory bounded (some 100 kB to 350 kB per function, by the size of its result).
template <std::size_t N, typename Value>
class ExactTable {
 public:
  // The pointer holds only until the next keep(), which may move or clear the slots. The probe can
  // stop at the first unused slot because entries are never removed one by one, and it comes to an
  // end because keep() leaves at least half of the slots unused.
  const Value* find(const Key<N>& key) const {
    if (slots_.empty()) return nullptr;
    // The slot count is a power of two (64 doubled up to 4096), so the mask does the work of a
    // modulo.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.hash() & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (!slot.used) return nullptr;
      if (slot.key == key) return &slot.value;
    }
  }

  void keep(const Key<N>& key, const Value& value) {
    // Growing comes before inserting, so the table is never more than half full. With 64 slots the
    // 32nd entry still fits (2 * 32 = 64), and the 33rd doubles the table to 128. An empty table
    // grows to its first 64 slots here.
    if (2 * (used_ + 1) > slots_.size()) grow();
    insert(key, value);
  }

  std::size_t size() const { return used_; }

 private:
  static constexpr std::size_t FIRST_SLOTS = 64;
  static constexpr std::size_t MAX_SLOTS = std::size_t{1} << 12;

  struct Slot {
    Key<N> key;
    Value value;
    bool used;
  };

  // Needs a table with an unused slot, which keep() and grow() see to. A key already present keeps
  // its first value.
  void insert(const Key<N>& key, const Value& value) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.hash() & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (!slot.used) {
        slot = Slot{key, value, true};
        ++used_;
        return;
      }
      if (slot.key == key) return;
    }
  }

  void grow() {
    if (slots_.size() >= MAX_SLOTS) {
      // At 4096 slots the 2049th entry gets here: the 2048 kept results are dropped and it becomes
      // the first of the emptied table.
      slots_.assign(slots_.size(), Slot{});
      used_ = 0;
      return;
    }
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? FIRST_SLOTS : 2 * old.size(), Slot{});
    // insert() counts the entries again as it places them. They cannot be copied slot for slot,
    // since their places depend on the new mask.
    used_ = 0;
    for (const Slot& slot : old) {
      if (slot.used) insert(slot.key, slot.value);
    }
  }

  // Empty until the first keep(), so a function that is not called allocates no slots.
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// The result of compute() under key: the kept one, or the computed one, then kept. An exception
// from compute() passes through and keeps nothing.
template <std::size_t N, typename Value, typename Compute>
Value kept(ExactTable<N, Value>& table, const Key<N>& key, Compute compute) {
  if (const Value* found = table.find(key)) return *found;
  // The table is touched only after compute() has returned. A state out of range is therefore
  // computed again, and throws again, at each call.
  const Value value = compute();
  table.keep(key, value);
  return value;
}

}  // namespace

// One table per function and unit system, because a key holds only the arguments: the same two
// numbers mean different states to state_ph, state_ps and their SI twins.
struct PropertyCache::Tables {
  ExactTable<2, us::Properties> properties_pt;
  ExactTable<2, us::State> state_ph;
  ExactTable<2, us::State> state_ps;
  ExactTable<1, double> saturation_temperature;
  ExactTable<1, us::Saturation> saturation_at_pressure;
  ExactTable<1, double> saturated_liquid_enthalpy;
  ExactTable<1, double> saturation_pressure;
  ExactTable<1, us::Saturation> saturation_at_temperature;
  ExactTable<2, Properties> si_properties_pt;
  ExactTable<2, State> si_state_ph;
  ExactTable<2, State> si_state_ps;
  ExactTable<1, double> si_saturation_temperature;
  ExactTable<1, Saturation> si_saturation_at_pressure;
  ExactTable<1, double> si_saturated_liquid_enthalpy;
  ExactTable<1, double> si_saturation_pressure;
  ExactTable<1, Saturation> si_saturation_at_temperature;
  // Shared by the US and SI calls that start from a pressure; both hand it on in MPa, so they can
  // use each other's saturated phases.
  detail::SaturationMemo saturation;

  // Not value-initialized: the memo's slots are written before they are read, and a context
  // made for one balance should not clear them first.
  Tables() {}

  // Counts the results kept now, not the calls made: it falls when a full table starts afresh. The
  // memo is not counted.
  std::size_t size() const {
    return properties_pt.size() + state_ph.size() + state_ps.size() +
           saturation_temperature.size() + saturation_at_pressure.size() +
           saturated_liquid_enthalpy.size() + saturation_pressure.size() +
           saturation_at_temperature.size() + si_properties_pt.size() + si_state_ph.size() +
           si_state_ps.size() + si_saturation_temperature.size() +
           si_saturation_at_pressure.size() + si_saturated_liquid_enthalpy.size() +
           si_saturation_pressure.size() + si_saturation_at_temperature.size();
  }
};

namespace {
constexpr detail::Units US = detail::Units::us;
constexpr detail::Units SI = detail::Units::si;
}  // namespace

PropertyCache::PropertyCache(Keeping keeping) : keeping_(keeping) {}
// Defaulted here rather than in the header because destroying what tables_ points to needs the
// complete Tables type.
PropertyCache::PropertyCache(PropertyCache&&) noexcept = default;
PropertyCache& PropertyCache::operator=(PropertyCache&&) noexcept = default;
PropertyCache::~PropertyCache() = default;

// Makes the tables at first use. With Keeping::off the callers return before they get here, so
// such a cache never allocates them.
PropertyCache::Tables& PropertyCache::tables() {
  if (!tables_) tables_ = std::make_unique<Tables>();
  return *tables_;
}

std::size_t PropertyCache::size() const {
  return tables_ ? tables_->size() : 0;
}

// Frees the memo along with the tables; the next kept call makes both anew. A reference obtained
// from tables() does not outlive this.
void PropertyCache::clear() {
  tables_.reset();
}

// The key is taken from the arguments in the caller's own units, so a hit costs no conversion.
us::Properties PropertyCache::properties_pt(double p, double t) {
  if (keeping_ == Keeping::off) return us::properties_pt(p, t);
  return kept(tables().properties_pt, key_of(p, t), [&] { return us::properties_pt(p, t); });
}

// Shares its entry with properties_pt, so asking for both at one state computes it once.
double PropertyCache::enthalpy_pt(double p, double t) {
  // us::enthalpy_pt is the enthalpy of us::properties_pt.
  return properties_pt(p, t).enthalpy;
}

us::State PropertyCache::state_ph(double p, double h) {
  if (keeping_ == Keeping::off) return us::state_ph(p, h);
  Tables& t = tables();
  // us::state_ph, the saturated phases from the memo.
  return kept(t.state_ph, key_of(p, h), [&] {
    // Runs only on a miss. The arguments are converted to SI for the computation, US makes a range
    // error speak in the caller's units, and the result is converted back before it is kept.
    return detail::us_from_si(detail::checked_state_ph(
        mpa_from_psia(p), kj_per_kg_from_btu_per_lb(h), US, &t.saturation));
  });
}

us::State PropertyCache::state_ps(double p, double s) {
  if (keeping_ == Keeping::off) return us::state_ps(p, s);
  Tables& t = tables();
  // us::state_ps, the saturated phases from the memo.
  return kept(t.state_ps, key_of(p, s), [&] {
    return detail::us_from_si(detail::checked_state_ps(
        mpa_from_psia(p), kj_per_kg_k_from_btu_per_lb_r(s), US, &t.saturation));
  });
}

double PropertyCache::saturation_temperature(double p) {
  if (keeping_ == Keeping::off) return us::saturation_temperature(p);
  return kept(tables().saturation_temperature, key_of(p),
              [&] { return us::saturation_temperature(p); });
}

us::Saturation PropertyCache::saturation_at_pressure(double p) {
  if (keeping_ == Keeping::off) return us::saturation_at_pressure(p);
  Tables& t = tables();
  // us::saturation_at_pressure, the phases from the memo.
  return kept(t.saturation_at_pressure, key_of(p), [&] {
    return detail::us_from_si(
        detail::checked_saturation_at_pressure(mpa_from_psia(p), US, &t.saturation));
  });
}

double PropertyCache::saturated_liquid_enthalpy(double t) {
  if (keeping_ == Keeping::off) return us::saturated_liquid_enthalpy(t);
  return kept(tables().saturated_liquid_enthalpy, key_of(t),
              [&] { return us::saturated_liquid_enthalpy(t); });
}

double PropertyCache::saturation_pressure(double t) {
  if (keeping_ == Keeping::off) return us::saturation_pressure(t);
  return kept(tables().saturation_pressure, key_of(t), [&] { return us::saturation_pressure(t); });
}

us::Saturation PropertyCache::saturation_at_temperature(double t) {
  if (keeping_ == Keeping::off) return us::saturation_at_temperature(t);
  return kept(tables().saturation_at_temperature, key_of(t),
              [&] { return us::saturation_at_temperature(t); });
}

Properties PropertyCache::si_properties_pt(double p, double T) {
  // The if97:: is needed: inside the class, a plain properties_pt would be the member above, which
  // takes and returns US units. The same holds for the other SI functions below.
  if (keeping_ == Keeping::off) return if97::properties_pt(p, T);
  return kept(tables().si_properties_pt, key_of(p, T), [&] { return if97::properties_pt(p, T); });
}

State PropertyCache::si_state_ph(double p, double h) {
  if (keeping_ == Keeping::off) return if97::state_ph(p, h);
  Tables& t = tables();
  return kept(t.si_state_ph, key_of(p, h),
              [&] { return detail::checked_state_ph(p, h, SI, &t.saturation); });
}

State PropertyCache::si_state_ps(double p, double s) {
  if (keeping_ == Keeping::off) return if97::state_ps(p, s);
  Tables& t = tables();
  return kept(t.si_state_ps, key_of(p, s),
              [&] { return detail::checked_state_ps(p, s, SI, &t.saturation); });
}

double PropertyCache::si_saturation_temperature(double p) {
  if (keeping_ == Keeping::off) return if97::saturation_temperature(p);
  return kept(tables().si_saturation_temperature, key_of(p),
              [&] { return if97::saturation_temperature(p); });
}

Saturation PropertyCache::si_saturation_at_pressure(double p) {
  if (keeping_ == Keeping::off) return if97::saturation_at_pressure(p);
  Tables& t = tables();
  return kept(t.si_saturation_at_pressure, key_of(p),
              [&] { return detail::checked_saturation_at_pressure(p, SI, &t.saturation); });
}

double PropertyCache::si_saturated_liquid_enthalpy(double T) {
  if (keeping_ == Keeping::off) return if97::saturated_liquid_enthalpy(T);
  return kept(tables().si_saturated_liquid_enthalpy, key_of(T),
              [&] { return if97::saturated_liquid_enthalpy(T); });
}

double PropertyCache::si_saturation_pressure(double T) {
  if (keeping_ == Keeping::off) return if97::saturation_pressure(T);
  return kept(tables().si_saturation_pressure, key_of(T),
              [&] { return if97::saturation_pressure(T); });
}

// Goes without the memo, which serves only the calls that start from a pressure.
Saturation PropertyCache::si_saturation_at_temperature(double T) {
  if (keeping_ == Keeping::off) return if97::saturation_at_temperature(T);
  return kept(tables().si_saturation_at_temperature, key_of(T),
              [&] { return if97::saturation_at_temperature(T); });
}

}  // namespace heatbal::if97
