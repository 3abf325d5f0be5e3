#pragma once
// The classic plant's states in one table: each state number, the stream it is, and which of
// the state tables hold a value for it. Every reader of the classic tables (report pages, JSON,
// pictures, studies) takes the state numbers from here.

#include <array>
#include <optional>
#include <string_view>

#include "heatbal/plant_model.hpp"

namespace heatbal::document {

// The values a classic state has.
struct StateValues {
  bool pressure = false;
  bool temperature = false;
  bool enthalpy = false;
  bool flow = false;
  bool section = false;  // a turbine section: quality, enthalpy drop and power
};

struct CatalogueEntry {
  int state;                // the classic state number, 1..25
  std::string_view stream;  // the stream's name in a plant balance
  std::string_view label;   // the state's label in the tables of the reports, 15 at most
  StateValues values;
};

namespace detail {
// P: pressure, T: temperature, H: enthalpy, M: flow, S: section values.
constexpr StateValues values(bool p, bool t, bool h, bool m, bool s = false) {
  return {p, t, h, m, s};
}
}  // namespace detail

// Every state of the classic plant, by state number (10 is not used).
inline constexpr std::array<CatalogueEntry, 24> STATE_CATALOGUE = {{
    {State::Heater1, "heater 1 steam", "Heater 1 steam", detail::values(true, false, true, true)},
    {State::Heater2, "heater 2 steam", "Heater 2 steam", detail::values(true, false, true, true)},
    {State::Heater3, "heater 3 steam", "Heater 3 steam", detail::values(true, false, true, true)},
    {State::Heater4, "heater 4 steam", "Heater 4 steam", detail::values(true, false, true, true)},
    {State::Condenser, "condenser", "Condenser", detail::values(true, false, false, true)},
    {State::Heater1Drain, "heater 1 drain", "Heater 1 drain",
     detail::values(false, false, true, false)},
    {State::Heater2Drain, "heater 2 drain", "Heater 2 drain",
     detail::values(false, false, true, false)},
    {State::Heater4Drain, "heater 4 drain", "Heater 4 drain",
     detail::values(false, false, true, false)},
    {State::OpenHeaterDrains, "drains to heater 3", "Drains to htr 3",
     detail::values(false, false, true, false)},
    {State::Condensate, "condensate", "Condensate", detail::values(false, true, true, false)},
    {State::Heater4Outlet, "feedwater leaving heater 4", "Heater 4 outlet",
     detail::values(false, true, true, false)},
    {State::Heater3Outlet, "feedwater leaving heater 3", "Heater 3 outlet",
     detail::values(false, true, true, false)},
    {State::Heater2Outlet, "feedwater leaving heater 2", "Heater 2 outlet",
     detail::values(false, true, true, false)},
    {State::Feedwater, "feedwater leaving heater 1", "Feedwater",
     detail::values(false, true, true, true)},
    {State::Blowdown, "blowdown", "Blowdown", detail::values(false, false, true, true)},
    {State::BoilerOutlet, "main steam", "Boiler outlet", detail::values(true, true, true, true)},
    {State::LeakoffTotal, "leak-off", "Leak-off total", detail::values(false, false, false, true)},
    {State::Leakoff, "leak-off steam", "Leak-off steam", detail::values(false, false, true, false)},
    {State::TurbineInlet, "turbine inlet", "Turbine inlet", detail::values(true, true, true, true)},
    {State::Extraction1, "extraction 1", "Extraction 1",
     detail::values(true, true, true, false, true)},
    {State::Extraction2, "extraction 2", "Extraction 2",
     detail::values(true, true, true, false, true)},
    {State::Extraction3, "extraction 3", "Extraction 3",
     detail::values(true, true, true, false, true)},
    {State::Extraction4, "extraction 4", "Extraction 4",
     detail::values(true, true, true, false, true)},
    {State::Exhaust, "exhaust", "Exhaust", detail::values(true, true, true, false, true)},
}};

// The catalogue's entry of a state number, or null (0, 10, beyond 25).
constexpr const CatalogueEntry* catalogue_entry(int state) {
  for (const CatalogueEntry& entry : STATE_CATALOGUE)
    if (entry.state == state) return &entry;
  return nullptr;
}

// The state number of a stream name, if the classic plant has that stream.
constexpr std::optional<int> state_of_stream(std::string_view stream) {
  for (const CatalogueEntry& entry : STATE_CATALOGUE)
    if (entry.stream == stream) return entry.state;
  return std::nullopt;
}

// The state numbers whose entry of a table holds a value, in state order: the member of
// StateValues that names the table.
template <bool StateValues::*Table>
constexpr auto states_with() {
  constexpr std::size_t count = [] {
    std::size_t n = 0;
    for (const CatalogueEntry& entry : STATE_CATALOGUE) n += entry.values.*Table ? 1 : 0;
    return n;
  }();
  std::array<int, count> states{};
  std::size_t i = 0;
  for (const CatalogueEntry& entry : STATE_CATALOGUE)
    if (entry.values.*Table) states[i++] = entry.state;
  return states;
}

}  // namespace heatbal::document
