// The classic plant's balances (the fits' PlantModel in float, the screen file's IF97 balance
// in double) as balance documents: the tables copied by state number, a stream for every state
// of the catalogue, and the heaters, sections and totals read from the tables.

#include <string>

#include "heatbal/document/balance_document.hpp"
#include "heatbal/document/pass_documents.hpp"
#include "heatbal/document/state_catalogue.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal::document {

namespace {

// The feedwater leaving heater k (1..4): 15, 14, 13, 12.
constexpr int heater_outlet(int k) {
  return State::Feedwater + 1 - k;
}

// The drain state of closed heater k (1, 2, 4): 6, 7, 8.
constexpr int drain_state(int k) {
  return k == 4 ? State::Heater4Drain : State::Heater1Drain + k - 1;
}

template <typename From>
void copy_table(const From& from, ClassicTables::Table& to) {
  for (std::size_t k = 0; k < to.size(); ++k) to[k] = from[k];  // float to double is exact
}

template <typename Balance>
void copy_tables(const Balance& plant, ClassicTables& t) {
  copy_table(plant.state_pressure, t.pressure);
  copy_table(plant.state_temperature, t.temperature);
  copy_table(plant.state_enthalpy, t.enthalpy);
  copy_table(plant.state_flow, t.flow);
  copy_table(plant.state_quality, t.quality);
  copy_table(plant.section_enthalpy_drop, t.section_enthalpy_drop);
  copy_table(plant.section_power, t.section_power);
  for (std::size_t k = 0; k < t.leakoff_flow.size(); ++k) t.leakoff_flow[k] = plant.leakoff_flow[k];
  t.boiler_efficiency = plant.boiler_efficiency;
  t.turbine_efficiency = plant.turbine_efficiency;
  t.generator_efficiency = plant.generator_efficiency;
  t.reheat_flag = plant.reheat_flag;
  t.heater_temp_limit = plant.heater_temp_limit;
  t.hot_reheat_pressure = plant.hot_reheat_pressure;
  t.hot_reheat_temperature = plant.hot_reheat_temperature;
  t.hot_reheat_enthalpy = plant.hot_reheat_enthalpy;
  t.flash_fraction = plant.flash_fraction;
  t.generator_output = plant.generator_output;
  t.boiler_heat_input = plant.boiler_heat_input;
  t.reheat_heat_input = plant.reheat_heat_input;
  t.gross_heat_rate = plant.gross_heat_rate;
  t.blowdown_return_enthalpy = plant.blowdown_return_enthalpy;
}

// A stream for every state of the catalogue, with the values the state has.
void add_streams(const ClassicTables& t, plant::PlantBalance& b) {
  b.streams.reserve(STATE_CATALOGUE.size());
  for (const CatalogueEntry& entry : STATE_CATALOGUE) {
    const auto s = static_cast<std::size_t>(entry.state);
    plant::Stream stream;
    stream.name = std::string(entry.stream);
    stream.state = entry.state;
    if (entry.values.pressure) stream.pressure = t.pressure[s];
    if (entry.values.temperature) stream.temperature = t.temperature[s];
    if (entry.values.enthalpy) stream.enthalpy = t.enthalpy[s];
    if (entry.values.flow) stream.flow = t.flow[s];
    if (entry.values.section) stream.quality = t.quality[s];
    b.streams.push_back(std::move(stream));
  }
}

void add_heaters(const ClassicTables& t, plant::PlantBalance& b) {
  b.heaters.reserve(HEATER_COUNT);
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    const auto n = static_cast<std::size_t>(k);
    plant::HeaterResult h;
    h.name = "heater " + std::to_string(k);
    h.type = k == 3 ? plant::HeaterType::open : plant::HeaterType::closed;
    h.in_service = t.has_heater(k);
    h.shell_pressure = t.pressure[n];
    h.extraction_pressure = t.pressure[static_cast<std::size_t>(State::extraction(k))];
    h.extraction_flow = t.flow[n];
    h.leak_off_flow = t.leakoff_flow[n];
    h.extraction_enthalpy = t.enthalpy[n];
    const auto out = static_cast<std::size_t>(heater_outlet(k));
    const auto in = k == HEATER_COUNT ? static_cast<std::size_t>(State::Condensate) : out - 1;
    h.feedwater_out_temperature = t.temperature[out];
    h.feedwater_out_enthalpy = t.enthalpy[out];
    h.feedwater_in_temperature = t.temperature[in];
    h.feedwater_in_enthalpy = t.enthalpy[in];
    if (k != 3) h.drain_enthalpy = t.enthalpy[static_cast<std::size_t>(drain_state(k))];
    b.heaters.push_back(std::move(h));
  }
}

// The five sections: 21 and 22 from the turbine inlet, the rest from the hot reheat when the
// plant reheats, otherwise from the turbine inlet too.
void add_expansions(const ClassicTables& t, plant::PlantBalance& b) {
  b.expansions.reserve(LAST_SECTION - FIRST_SECTION + 1);
  for (int section = FIRST_SECTION; section <= LAST_SECTION; ++section) {
    const auto s = static_cast<std::size_t>(section);
    const bool after_reheat = t.has_reheat() && section > State::Extraction2;
    const std::string from = after_reheat ? "hot reheat" : "turbine inlet";
    const std::string to = section == State::Exhaust
                               ? std::string("exhaust")
                               : "extraction " + std::to_string(section - State::TurbineInlet);
    plant::Expansion e;
    e.name = from + " to " + to;
    e.enthalpy_drop = t.section_enthalpy_drop[s];
    e.generator_power = t.section_power[s];
    b.expansions.push_back(std::move(e));
  }
}

// The tables are copied straight into the document: a study makes one per case.
template <typename Balance>
BalanceDocument classic_document(PropertyModel model, const Balance& plant) {
  BalanceDocument document;
  document.property_model = model;
  document.balance.units = plant::UnitSystem::us;
  const ClassicTables& tables = document.classic.emplace();
  copy_tables(plant, *document.classic);
  add_streams(tables, document.balance);
  add_heaters(tables, document.balance);
  add_expansions(tables, document.balance);
  plant::Totals& totals = document.balance.totals;
  totals.generator_output = tables.generator_output;
  totals.boiler_heat_input = tables.boiler_heat_input;
  totals.reheat_heat_input = tables.reheat_heat_input;
  totals.gross_heat_rate = tables.gross_heat_rate;
  return document;
}

}  // namespace

BalanceDocument document_from_fits(const PlantModel& plant) {
  return classic_document(PropertyModel::fits, plant);
}

BalanceDocument document_from_if97(const If97Balance& plant) {
  BalanceDocument document = classic_document(PropertyModel::if97, plant);
  if (!plant.has_blowdown_enthalpies()) {
    // No drum: the blowdown has no saturated liquid, so no stream.
    std::erase_if(document.balance.streams,
                  [](const plant::Stream& stream) { return stream.state == State::Blowdown; });
  }
  return document;
}

BalanceDocument document_of(const If97Balance& plant) {
  return document_from_if97(plant);
}

BalanceDocument document_from_plant(plant::PlantBalance balance) {
  BalanceDocument document;
  document.property_model = PropertyModel::if97;
  document.balance = std::move(balance);
  return document;
}

}  // namespace heatbal::document
