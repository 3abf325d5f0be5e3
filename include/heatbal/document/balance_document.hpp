#pragma once
// One balance document for every front-end: a plant balance (streams by name, each with its
// classic state number where it has one; heaters, expansions, pumps, totals, units, warnings),
// the property model it was calculated with, and for the classic plant its state tables.
//
// The document holds a plant::PlantBalance rather than extending it: the general cycle's
// balance stays what plant files and their JSON already read, and the two things only the
// classic plant has (the state tables its pages and legacy JSON print, and the fits' single
// precision) sit beside it. A fits balance is widened exactly: every double of a fits document
// is a float, so narrowing it back gives the stored value bit for bit.

#include <array>
#include <optional>

#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal {
struct If97Balance;
}

namespace heatbal::document {

enum class PropertyModel {
  fits,  // the classic property fits, single precision
  if97,  // IAPWS-IF97, double precision
};

// The classic plant's tables by state number (entry 0 unused; see state_catalogue.hpp for the
// entries each table holds) and its scalars, US units.
struct ClassicTables {
  using Table = std::array<double, STATE_COUNT + 1>;
  Table pressure{};
  Table temperature{};
  Table enthalpy{};
  Table flow{};
  Table quality{};                // sections 21..25
  Table section_enthalpy_drop{};  // sections 21..25
  Table section_power{};          // sections 21..25, the section's share of the generator output
  std::array<double, HEATER_COUNT + 1> leakoff_flow{};  // entries 1..4

  double boiler_efficiency = 0;
  double turbine_efficiency = 0;
  double generator_efficiency = 0;
  double reheat_flag = 0;
  double heater_temp_limit = 0;
  double hot_reheat_pressure = 0;
  double hot_reheat_temperature = 0;
  double hot_reheat_enthalpy = 0;
  double flash_fraction = 0;
  // Absent where the blowdown has no drum (IF97 at or above the critical pressure); then state
  // 16's enthalpy is absent too.
  std::optional<double> blowdown_return_enthalpy;
  double generator_output = 0;
  double boiler_heat_input = 0;
  double reheat_heat_input = 0;
  double gross_heat_rate = 0;

  bool has_reheat() const { return reheat_flag == 1; }
  bool has_heater(int k) const { return pressure[static_cast<std::size_t>(k)] != 0; }
};

struct BalanceDocument {
  PropertyModel property_model = PropertyModel::if97;
  plant::PlantBalance balance;
  std::optional<ClassicTables> classic;  // the classic plant only

  // The stream of a classic state number, or null.
  const plant::Stream* stream_of_state(int state) const {
    for (const plant::Stream& stream : balance.streams)
      if (stream.state == state) return &stream;
    return nullptr;
  }
};

// The fits' balance as a document: every float widened exactly, a stream for every state of
// the catalogue (a value the state does not have is 0), the heaters, the five sections and the
// totals the fits compute.
BalanceDocument document_from_fits(const PlantModel& plant);

// The screen file's IF97 balance as a document, alike (in double).
BalanceDocument document_from_if97(const If97Balance& plant);

// A plant file's balance as a document.
BalanceDocument document_from_plant(plant::PlantBalance balance);

}  // namespace heatbal::document
