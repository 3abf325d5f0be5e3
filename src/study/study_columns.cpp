/*
 * Parses dotted column names such as stream.feedwater.flow and reads the numbers they stand for
 * out of a case's balance. Name tables tie each word to a state or quantity and its unit;
 * parse_study_column looks names up in them, and study_column_catalogue lists names from the same
 * tables. A parsed column carries only a quantity and an index, so study_column_value can read it
 * for each case without touching the text again. One template serves both screen file models, each
 * in its own number type, and a value that cannot be had comes back empty rather than as an error.
 */
#include "study/study_columns.hpp"

#include <array>
#include <charconv>
#include <exception>

#include "heatbal/if97/us.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {

namespace {

using Quantity = StudyColumn::Quantity;

// The streams by name: every state of the cycle's tables.
struct StreamName {
  const char* name;
  int state;
};
// The size must equal the number of entries: a spare one would have a null name, which the
// parser's comparison and the catalogue would both read. The order here is the catalogue's order.
constexpr std::array<StreamName, 24> STREAMS{{
    {"heater_1_steam", State::Heater1},
    {"heater_2_steam", State::Heater2},
    {"heater_3_steam", State::Heater3},
    {"heater_4_steam", State::Heater4},
    {"condenser_steam", State::Condenser},
    {"heater_1_drain", State::Heater1Drain},
    {"heater_2_drain", State::Heater2Drain},
    {"heater_4_drain", State::Heater4Drain},
    {"open_heater_drains", State::OpenHeaterDrains},
    {"condensate", State::Condensate},
    {"heater_4_outlet", State::Heater4Outlet},
    {"heater_3_outlet", State::Heater3Outlet},
    {"heater_2_outlet", State::Heater2Outlet},
    {"feedwater", State::Feedwater},
    {"blowdown", State::Blowdown},
    {"main_steam", State::BoilerOutlet},
    {"leakoff_total", State::LeakoffTotal},
    {"leakoff", State::Leakoff},
    {"turbine_inlet", State::TurbineInlet},
    {"extraction_1", State::Extraction1},
    {"extraction_2", State::Extraction2},
    {"extraction_3", State::Extraction3},
    {"extraction_4", State::Extraction4},
    {"exhaust", State::Exhaust},
}};

struct QuantityName {
  const char* name;
  Quantity quantity;
  const char* unit;
};
// The units are copied into the parsed column as labels; no conversion takes place, so they must
// match what the balance holds.
constexpr std::array<QuantityName, 4> STREAM_QUANTITIES{{
    {"pressure", Quantity::pressure, "psia"},
    {"temperature", Quantity::temperature, "F"},
    {"enthalpy", Quantity::enthalpy, "Btu/lb"},
    {"flow", Quantity::flow, "lb/h"},
}};
constexpr std::array<QuantityName, 3> HEATER_QUANTITIES{{
    {"extraction_flow", Quantity::extraction_flow, "lb/h"},
    {"ttd", Quantity::ttd, "F"},
    {"dca", Quantity::dca, "F"},
}};
constexpr std::array<QuantityName, 8> TOTALS{{
    {"generator_output", Quantity::generator_output, "kW"},
    {"gross_heat_rate", Quantity::gross_heat_rate, "Btu/kWh"},
    {"boiler_heat_input", Quantity::boiler_heat_input, "Btu/h"},
    {"reheat_heat_input", Quantity::reheat_heat_input, "Btu/h"},
    {"hot_reheat_pressure", Quantity::hot_reheat_pressure, "psia"},
    {"hot_reheat_temperature", Quantity::hot_reheat_temperature, "F"},
    {"hot_reheat_enthalpy", Quantity::hot_reheat_enthalpy, "Btu/lb"},
    {"flash_fraction", Quantity::flash_fraction, ""},
}};

// A closed heater's feedwater outlet and inlet states, and the open heater's nothing.
struct ClosedHeater {
  int outlet;
  int inlet;
};
// Feedwater runs from the condensate through heaters 4, 3, 2 and 1, so one heater's outlet state
// is the next one's inlet. Heater 3 is the open one: it yields nothing here, and its ttd and dca
// cells stay empty.
std::optional<ClosedHeater> closed_heater(int heater) {
  switch (heater) {
    case 1:
      return ClosedHeater{State::Feedwater, State::Heater2Outlet};
    case 2:
      return ClosedHeater{State::Heater2Outlet, State::Heater3Outlet};
    case 4:
      return ClosedHeater{State::Heater4Outlet, State::Condensate};
    default:
      return std::nullopt;
  }
}

// A closed heater drains this far above the feedwater entering it [F].
constexpr int DRAIN_ABOVE_INLET = 10;

// Accepts the text only if all of it is a number within first to last. For 1 to 4, "2" gives 2,
// while "2x" stops before the end, "5" is out of range, an empty text has no digits and an
// overflowing one sets the error.
std::optional<int> number_in(std::string_view text, int first, int last) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < first ||
      value > last) {
    return std::nullopt;
  }
  return value;
}

// The pointer leads into the constexpr table it was given, so it stays valid after the call; null
// means that no entry has the name.
template <typename Table>
const QuantityName* find_quantity(const Table& table, std::string_view name) {
  for (const QuantityName& entry : table) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

// Number is the model's own type, so a result is neither widened nor narrowed. The saturation
// function is passed in because each model has its own steam properties.
template <typename Number, typename Balance, typename SaturationTemperature>
std::optional<Number> value_of(const StudyColumn& column, const Balance& balance,
                               SaturationTemperature saturation_temperature) {
  // What the index means depends on the column's kind: a state number for a stream, a heater or
  // section counted from 1 otherwise. Totals do not use it.
  const int k = column.index;
  switch (column.quantity) {
    case Quantity::pressure:
      return balance.state_pressure[k];
    case Quantity::temperature:
      return balance.state_temperature[k];
    case Quantity::enthalpy:
      return balance.state_enthalpy[k];
    case Quantity::flow:
      return balance.state_flow[k];
    case Quantity::extraction_flow:
      // The extraction flow is the flow of the heater's own steam state, which State::heater finds
      // from the heater number.
      return balance.state_flow[State::heater(k)];
    case Quantity::ttd: {
      const auto heater = closed_heater(k);
      // An open heater has no such difference, and neither has a heater that this balance lacks,
      // so both give an empty cell.
      if (!heater || !balance.has_heater(k)) return std::nullopt;
      // Saturation temperature at the heater's pressure less the feedwater temperature leaving it:
      // 400 F and 395 F give 5 F. The result is negative when the feedwater leaves hotter than
      // saturation.
      return saturation_temperature(balance.state_pressure[State::heater(k)]) -
             balance.state_temperature[heater->outlet];
    }
    case Quantity::dca: {
      const auto heater = closed_heater(k);
      if (!heater || !balance.has_heater(k)) return std::nullopt;
      const Number inlet = balance.state_temperature[heater->inlet];
      // The drain is derived from the inlet, so an inlet of 300 F gives 310 F and a result of 10
      // F. The sum is rounded to Number first, so for other inlets the last digits can differ from
      // a plain 10 and show up in the cell.
      const Number drain = inlet + DRAIN_ABOVE_INLET;
      return drain - inlet;
    }
    case Quantity::power:
      // Sections are counted from 1 in column names, so section 1 reads
      // section_power[FIRST_SECTION].
      return balance.section_power[FIRST_SECTION + k - 1];
    case Quantity::generator_output:
      return balance.generator_output;
    case Quantity::gross_heat_rate:
      return balance.gross_heat_rate;
    case Quantity::boiler_heat_input:
      return balance.boiler_heat_input;
    case Quantity::reheat_heat_input:
      return balance.reheat_heat_input;
    case Quantity::hot_reheat_pressure:
      return balance.hot_reheat_pressure;
    case Quantity::hot_reheat_temperature:
      return balance.hot_reheat_temperature;
    case Quantity::hot_reheat_enthalpy:
      return balance.hot_reheat_enthalpy;
    case Quantity::flash_fraction:
      return balance.flash_fraction;
  }
  return std::nullopt;
}

}  // namespace

std::variant<StudyColumn, std::string> parse_study_column(std::string_view name) {
  const std::string unknown = "unknown column '" + std::string(name) + "'";
  // The first dot ends the kind. In stream.feedwater.flow the kind is "stream" and the rest is
  // "feedwater.flow".
  const std::size_t first_dot = name.find('.');
  if (first_dot == std::string_view::npos) return unknown;
  const std::string_view kind = name.substr(0, first_dot);
  const std::string_view rest = name.substr(first_dot + 1);
  StudyColumn column;
  column.name = std::string(name);
  // Totals have two parts only, so they are settled before a second dot is required.
  if (kind == "total") {
    const QuantityName* total = find_quantity(TOTALS, rest);
    if (total == nullptr) return unknown;
    column.kind = StudyColumn::Kind::total;
    column.quantity = total->quantity;
    column.unit = total->unit;
    return column;
  }
  // The last dot sets off the quantity: "feedwater.flow" splits into "feedwater" and "flow".
  const std::size_t second_dot = rest.rfind('.');
  if (second_dot == std::string_view::npos) return unknown;
  const std::string_view which = rest.substr(0, second_dot);
  const std::string_view quantity = rest.substr(second_dot + 1);
  if (kind == "stream") {
    const QuantityName* found = find_quantity(STREAM_QUANTITIES, quantity);
    for (const StreamName& stream : STREAMS) {
      // An unknown quantity leaves found null, so no stream matches and the loop ends in the
      // unknown column message.
      if (found != nullptr && which == stream.name) {
        column.kind = StudyColumn::Kind::stream;
        column.index = stream.state;
        column.quantity = found->quantity;
        column.unit = found->unit;
        return column;
      }
    }
    return unknown;
  }
  if (kind == "heater") {
    const QuantityName* found = find_quantity(HEATER_QUANTITIES, quantity);
    const std::optional<int> heater = number_in(which, 1, HEATER_COUNT);
    if (found == nullptr || !heater) return unknown;
    column.kind = StudyColumn::Kind::heater;
    // The heater's number is kept, not its state, because value_of needs the number for
    // closed_heater and has_heater too.
    column.index = *heater;
    column.quantity = found->quantity;
    column.unit = found->unit;
    return column;
  }
  if (kind == "section") {
    // The upper limit is the number of sections, which keeps the index value_of computes within
    // FIRST_SECTION to LAST_SECTION.
    const std::optional<int> section = number_in(which, 1, LAST_SECTION - FIRST_SECTION + 1);
    if (quantity != "power" || !section) return unknown;
    column.kind = StudyColumn::Kind::section;
    column.index = *section;
    column.quantity = Quantity::power;
    column.unit = "kW";
    return column;
  }
  return unknown;
}

// Its 96 stream names and 8 totals come straight from the tables, so a new entry there is parsed
// and listed at once. A listed name can still give empty cells, as heater.3.ttd does.
std::vector<std::string> study_column_catalogue() {
  std::vector<std::string> names;
  for (const StreamName& stream : STREAMS) {
    for (const QuantityName& quantity : STREAM_QUANTITIES) {
      names.push_back(std::string("stream.") + stream.name + "." + quantity.name);
    }
  }
  for (int heater = 1; heater <= HEATER_COUNT; ++heater) {
    for (const QuantityName& quantity : HEATER_QUANTITIES) {
      names.push_back("heater." + std::to_string(heater) + "." + quantity.name);
    }
  }
  for (int section = 1; section <= LAST_SECTION - FIRST_SECTION + 1; ++section) {
    names.push_back("section." + std::to_string(section) + ".power");
  }
  for (const QuantityName& total : TOTALS) names.push_back(std::string("total.") + total.name);
  return names;
}

// A saturation temperature that cannot be had (a pressure outside the property range) leaves
// the cell empty.
std::optional<StudyColumnValue> study_column_value(const StudyColumn& column,
                                                   const CaseBalance& balance) {
  if (!balance) return std::nullopt;
  // Wraps the float or double in the variant as it is, so that the cell's text is later made in
  // the model's own precision.
  const auto widened = [](const auto& value) -> std::optional<StudyColumnValue> {
    if (!value) return std::nullopt;
    return StudyColumnValue{*value};
  };
  // The try covers the whole read, so a standard exception from either model's property functions
  // costs this one cell and not the row.
  try {
    return balance.read(
        BalanceReader{[&](const PlantModel& fits) {
                        return widened(value_of<float>(
                            column, fits, [](float pressure) { return sat_temp(pressure); }));
                      },
                      [&](const If97Balance& if97) {
                        return widened(value_of<double>(column, if97, [](double pressure) {
                          return if97::us::saturation_temperature(pressure);
                        }));
                      },
                      [](const plant::PlantBalance&) -> std::optional<StudyColumnValue> {
                        // A plant file's study has its own kind of columns, so a StudyColumn finds
                        // nothing in a plant balance.
                        return std::nullopt;
                      }});
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace heatbal
