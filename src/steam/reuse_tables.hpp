#pragma once
// Results of the turbine-section iterations kept in a calculation context, keyed on the exact
// bits of every input the result depends on, the iteration's start value included (so +0 and
// -0 are different keys, and so is every NaN pattern). A result is kept only after it has been
// computed without error. Within a balance every extraction point of a line restarts the
// crossing-pressure iteration from the same inlet, and across an optimizer run most sections
// are recomputed with inputs that did not change.
// Internal to the steam subsystem.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace heatbal::steam_reuse {

// A key of N floats as their bit patterns.
template <std::size_t N>
struct FloatKey {
  std::array<std::uint32_t, N> bits{};

  static FloatKey of(const std::array<float, N>& values) {
    FloatKey key;
    for (std::size_t i = 0; i < N; ++i) key.bits[i] = std::bit_cast<std::uint32_t>(values[i]);
    return key;
  }
  bool operator==(const FloatKey&) const = default;
  std::uint64_t hash() const {
    std::uint64_t h = 0;
    for (const std::uint32_t word : bits) h = (h ^ word) * 0x9E3779B97F4A7C15u;
    return h ^ (h >> 29);
  }
};

// An open-addressing table of results. It starts small (a fresh context per calculation stays
// cheap), doubles while less than MAX_SLOTS are in use, and beyond that starts afresh, so that a
// long study in one context keeps a bounded table.
template <std::size_t N, class Value>
class ExactResultTable {
 public:
  using Key = FloatKey<N>;

  const Value* find(const Key& key) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.hash() & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (!slot.used) return nullptr;
      if (slot.key == key) return &slot.value;
    }
  }

  void keep(const Key& key, const Value& value) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key.hash() & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (!slot.used) {
        slot = Slot{key, value, true};
        ++used_;
        return;
      }
      if (slot.key == key) {
        slot.value = value;
        return;
      }
    }
  }

  std::size_t size() const { return used_; }

 private:
  static constexpr std::size_t FIRST_SLOTS = 32;
  static constexpr std::size_t MAX_SLOTS = std::size_t{1} << 16;

  struct Slot {
    Key key;
    Value value;
    bool used;
  };

  void grow() {
    if (slots_.size() >= MAX_SLOTS) {
      slots_.assign(slots_.size(), Slot{});
      used_ = 0;
      return;
    }
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? FIRST_SLOTS : 2 * old.size(), Slot{});
    used_ = 0;
    for (const Slot& slot : old) {
      if (slot.used) keep(slot.key, slot.value);
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// The kept results of one context.
class ReuseTables {
 public:
  // The crossing pressure of an inlet (p1, t1); the iteration always starts at 1 psia.
  ExactResultTable<2, float> crossing_pressure;
  // The exit temperature at (p2, start value, h2).
  ExactResultTable<3, float> exit_temperature;
};

}  // namespace heatbal::steam_reuse
