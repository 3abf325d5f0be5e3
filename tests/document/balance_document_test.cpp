// The balance document: the state catalogue agrees with the streams the general cycle names,
// and the classic balances convert into the document with every value where it belongs, a fits
// balance widened exactly.

#include "heatbal/document/balance_document.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>

#include "balance/sample_plant.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/document/state_catalogue.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal::document {
namespace {

// The loop runs one step past both ends of the numbering, so that 0 and STATE_COUNT + 1 are shown
// to give a null entry instead of reading outside the catalogue.
TEST(StateCatalogue, HoldsEveryClassicStateOnceUnderANameOfItsOwn) {
  std::set<std::string_view> names;
  for (int state = 0; state <= STATE_COUNT + 1; ++state) {
    const CatalogueEntry* entry = catalogue_entry(state);
    // State 10 is a gap in the classic numbering: it lies within the range but has no entry. Code
    // that walks the states by number must therefore expect null in the middle too.
    const bool used = state >= 1 && state <= STATE_COUNT && state != 10;
    ASSERT_EQ(entry != nullptr, used) << "state " << state;
    if (!entry) continue;
    EXPECT_EQ(entry->state, state);
    // insert reports false in second when the name is already in the set, which is how two states
    // sharing a stream name are caught. The next check goes the other way, from name back to
    // number.
    EXPECT_TRUE(names.insert(entry->stream).second) << entry->stream;
    EXPECT_EQ(state_of_stream(entry->stream), state);
  }
  // A name that the catalogue does not list gives an empty answer, not state 0 or an error.
  EXPECT_FALSE(state_of_stream("cold reheat"));
}

// Which table is asked for is chosen at compile time by the pointer to the flag in StateValues.
// The comparison is on whole lists, so a missing state, an extra one or a changed order fails
// alike.
TEST(StateCatalogue, TablesHoldTheStatesTheFitsFill) {
  // The fits write each table at these states only (the legacy JSON's non-null entries).
  const auto pressure = states_with<&StateValues::pressure>();
  const auto flow = states_with<&StateValues::flow>();
  const auto section = states_with<&StateValues::section>();
  EXPECT_EQ(std::vector<int>(pressure.begin(), pressure.end()),
            (std::vector<int>{1, 2, 3, 4, 5, 17, 20, 21, 22, 23, 24, 25}));
  EXPECT_EQ(std::vector<int>(flow.begin(), flow.end()),
            (std::vector<int>{1, 2, 3, 4, 5, 15, 16, 17, 18, 20}));
  EXPECT_EQ(std::vector<int>(section.begin(), section.end()),
            (std::vector<int>{21, 22, 23, 24, 25}));
}

// The general cycle names the classic plant's streams as the catalogue does.
TEST(StateCatalogue, NamesTheStreamsOfTheGeneralCycle) {
  // The sample's classic fields are first turned into a plant description, so both sides describe
  // the same plant and their stream names can be compared.
  CalculationContext context;
  const plant::PlantBalance balance =
      plant::calculate_plant(plant::classic_plant_description(sample::fields()), context);
  // Streams without a classic number are passed over, so a cycle that numbered none would pass the
  // loop with nothing compared. The count rules that out by asking for at least 18 numbered
  // streams.
  int numbered = 0;
  for (const plant::Stream& stream : balance.streams) {
    if (!stream.state) continue;
    ++numbered;
    const CatalogueEntry* entry = catalogue_entry(*stream.state);
    ASSERT_NE(entry, nullptr) << stream.name;
    EXPECT_EQ(entry->stream, stream.name) << "state " << *stream.state;
  }
  EXPECT_GE(numbered, 18);
}

// Comparing bit patterns tells 0.0 from -0.0, which == on floats would treat as equal.
std::uint32_t bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// Narrowing the document's double gives back the float bit for bit.
void expect_widened(double wide, float stored, const std::string& what) {
  // Two checks are needed. The double 0.1 narrows to the same bits as 0.1f and passes the first,
  // yet 0.1f widened is about 0.10000000149, so the second rejects a double that carries digits
  // the float never had.
  EXPECT_EQ(bits(static_cast<float>(wide)), bits(stored)) << what;
  EXPECT_EQ(wide, static_cast<double>(stored)) << what;
}

TEST(FitsDocument, WidensEveryFloatExactly) {
  const PlantModel plant = sample::calculated(sample::fields());
  const BalanceDocument document = document_from_fits(plant);
  EXPECT_EQ(document.property_model, PropertyModel::fits);
  ASSERT_TRUE(document.classic);
  const ClassicTables& t = *document.classic;
  // The loop covers the whole tables, including slot 0 and the unused state 10, so these slots
  // must be carried over as they are as well.
  for (std::size_t s = 0; s <= STATE_COUNT; ++s) {
    const std::string at = " at state " + std::to_string(s);
    expect_widened(t.pressure[s], plant.state_pressure[s], "pressure" + at);
    expect_widened(t.temperature[s], plant.state_temperature[s], "temperature" + at);
    expect_widened(t.enthalpy[s], plant.state_enthalpy[s], "enthalpy" + at);
    expect_widened(t.flow[s], plant.state_flow[s], "flow" + at);
    expect_widened(t.quality[s], plant.state_quality[s], "quality" + at);
    expect_widened(t.section_enthalpy_drop[s], plant.section_enthalpy_drop[s], "drop" + at);
    expect_widened(t.section_power[s], plant.section_power[s], "section power" + at);
  }
  for (std::size_t k = 1; k <= HEATER_COUNT; ++k)
    expect_widened(t.leakoff_flow[k], plant.leakoff_flow[k], "leak-off " + std::to_string(k));
  // The list is kept by hand, so a scalar added to the document is not checked until it is added
  // here. Generator output and gross heat rate appear twice because the document holds them both
  // in the classic tables and in the balance's totals, and the two must agree.
  const std::pair<double, float> scalars[] = {
      {t.boiler_efficiency, plant.boiler_efficiency},
      {t.turbine_efficiency, plant.turbine_efficiency},
      {t.generator_efficiency, plant.generator_efficiency},
      {t.reheat_flag, plant.reheat_flag},
      {t.heater_temp_limit, plant.heater_temp_limit},
      {t.hot_reheat_pressure, plant.hot_reheat_pressure},
      {t.hot_reheat_temperature, plant.hot_reheat_temperature},
      {t.hot_reheat_enthalpy, plant.hot_reheat_enthalpy},
      {t.flash_fraction, plant.flash_fraction},
      {*t.blowdown_return_enthalpy, plant.blowdown_return_enthalpy},
      {t.generator_output, plant.generator_output},
      {t.boiler_heat_input, plant.boiler_heat_input},
      {t.reheat_heat_input, plant.reheat_heat_input},
      {t.gross_heat_rate, plant.gross_heat_rate},
      {document.balance.totals.generator_output, plant.generator_output},
      {document.balance.totals.gross_heat_rate, plant.gross_heat_rate},
  };
  // A failure names the scalar by its place in the list above, counted from 0: "scalar 9" is the
  // blowdown return enthalpy.
  for (std::size_t i = 0; i < std::size(scalars); ++i)
    expect_widened(scalars[i].first, scalars[i].second, "scalar " + std::to_string(i));
}

TEST(FitsDocument, StreamsCarryTheirStatesValues) {
  const PlantModel plant = sample::calculated(sample::fields());
  const BalanceDocument document = document_from_fits(plant);
  ASSERT_EQ(document.balance.streams.size(), STATE_CATALOGUE.size());
  for (const CatalogueEntry& entry : STATE_CATALOGUE) {
    const plant::Stream* stream = document.stream_of_state(entry.state);
    ASSERT_NE(stream, nullptr) << entry.stream;
    EXPECT_EQ(stream->name, entry.stream);
    // This compares addresses: looking up by state and by name must reach the same stream object,
    // not two equal copies.
    EXPECT_EQ(document.balance.find_stream(entry.stream), stream);
    const auto s = static_cast<std::size_t>(entry.state);
    // A value the catalogue does not flag for a state must be exactly 0 in its stream, even when
    // the fits' table holds something there; a flagged one must equal the widened float.
    const auto expect = [&](bool has, double value, float table, const char* what) {
      EXPECT_EQ(value, has ? double(table) : 0.0) << what << " of state " << entry.state;
    };
    expect(entry.values.pressure, stream->pressure, plant.state_pressure[s], "pressure");
    expect(entry.values.temperature, stream->temperature, plant.state_temperature[s], "temp");
    expect(entry.values.enthalpy, stream->enthalpy, plant.state_enthalpy[s], "enthalpy");
    expect(entry.values.flow, stream->flow, plant.state_flow[s], "flow");
    // Quality is optional, unlike the four values above: it is present for the states flagged as
    // turbine sections and empty elsewhere, so it needs no 0 to mean absent.
    EXPECT_EQ(stream->quality.has_value(), entry.values.section) << entry.state;
  }
  // The main steam is a state with every value: none may be lost on the way.
  const plant::Stream* main_steam = document.balance.find_stream("main steam");
  // The loop above takes its flags from the catalogue itself, so a flag wrongly cleared there
  // would make it expect 0 and pass. These checks do not depend on the flags.
  ASSERT_NE(main_steam, nullptr);
  EXPECT_NE(main_steam->pressure, 0);
  EXPECT_NE(main_steam->temperature, 0);
  EXPECT_NE(main_steam->enthalpy, 0);
  EXPECT_NE(main_steam->flow, 0);
}

TEST(FitsDocument, HeatersAndSectionsReadTheirStates) {
  // Heater 4 out of service: the feedwater of heater 3 comes straight from the condensate.
  const PlantModel plant = sample::calculated(sample::with({{sample::HEATER_4_PRESSURE, 0}}));
  const BalanceDocument document = document_from_fits(plant);
  // The list counts from 0 and the heaters from 1, so heaters[3] is heater 4. It stays in the list
  // although it is out of service, which keeps the positions of the others fixed.
  const auto& heaters = document.balance.heaters;
  ASSERT_EQ(heaters.size(), 4u);
  EXPECT_TRUE(heaters[0].in_service);
  EXPECT_FALSE(heaters[3].in_service);
  EXPECT_EQ(heaters[2].type, plant::HeaterType::open);
  // The open heater has no drain of its own, so its drain enthalpy is empty rather than 0.
  EXPECT_FALSE(heaters[2].drain_enthalpy);
  EXPECT_EQ(heaters[1].drain_enthalpy, double(plant.state_enthalpy[State::Heater2Drain]));
  EXPECT_EQ(heaters[0].feedwater_out_temperature, double(plant.state_temperature[15]));
  EXPECT_EQ(heaters[0].feedwater_in_temperature, double(plant.state_temperature[14]));
  EXPECT_EQ(heaters[3].feedwater_in_temperature, double(plant.state_temperature[11]));
  // Flow and pressure of an extraction sit at different states: heater 2's flow is read at state
  // 2, while heater 1's pressure is read at state 21.
  EXPECT_EQ(heaters[1].extraction_flow, double(plant.state_flow[2]));
  EXPECT_EQ(heaters[0].extraction_pressure, double(plant.state_pressure[21]));

  const auto& sections = document.balance.expansions;
  // There are still five sections with heater 4 out of service, so the list does not shrink with
  // the heaters.
  ASSERT_EQ(sections.size(), 5u);
  EXPECT_EQ(sections[0].name, "turbine inlet to extraction 1");
  EXPECT_EQ(sections[2].name, "hot reheat to extraction 3");  // the sample plant reheats
  EXPECT_EQ(sections[4].name, "hot reheat to exhaust");
  // Section k of the list reads slot 21 + k of the tables: the first is state 21 and the last, to
  // the exhaust, state 25.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(sections[k].generator_power, double(plant.section_power[21 + k]));
    EXPECT_EQ(sections[k].enthalpy_drop, double(plant.section_enthalpy_drop[21 + k]));
  }
}

// These balances already hold doubles, so values are compared directly, with no widening involved.
TEST(If97Document, KeepsTheDoublesAndDropsTheBlowdownWithoutADrum) {
  const If97Balance with_drum = run_heat_balance_if97(sample::fields());
  const BalanceDocument document = document_from_if97(with_drum);
  EXPECT_EQ(document.property_model, PropertyModel::if97);
  EXPECT_EQ(document.classic->gross_heat_rate, with_drum.gross_heat_rate);
  EXPECT_EQ(document.stream_of_state(State::TurbineInlet)->enthalpy,
            with_drum.state_enthalpy[State::TurbineInlet]);
  ASSERT_NE(document.stream_of_state(State::Blowdown), nullptr);

  // 1.07 times 3100 psia is above the critical pressure: no drum when there is no blowdown.
  const If97Balance no_drum =
      run_heat_balance_if97(sample::with({{sample::BOILER_PRESSURE, 3100}, {sample::BLOWDOWN, 0}}));
  // The boiler works at 1.07 * 3100 = 3317 psia here, while water's critical pressure is about
  // 3200 psia. Asserting this first makes sure the checks below really meet the case without a
  // drum.
  ASSERT_FALSE(no_drum.has_blowdown_enthalpies());
  const BalanceDocument drumless = document_from_if97(no_drum);
  // The blowdown stream is left out altogether instead of being kept with zeros, so a caller must
  // test the pointer for null. The size check shows that no other stream went with it.
  EXPECT_EQ(drumless.stream_of_state(State::Blowdown), nullptr);
  EXPECT_FALSE(drumless.classic->blowdown_return_enthalpy);
  EXPECT_EQ(drumless.balance.streams.size(), STATE_CATALOGUE.size() - 1);
}

}  // namespace
}  // namespace heatbal::document
