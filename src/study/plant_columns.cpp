/*
 * Resolves the column names a study asks for and reads their values from calculated balances.
 * parse_plant_column turns a name into a PlantColumn, checked against a PlantColumnShape, and
 * plant_column_value then reads that column from one balance after another without parsing again.
 * Constant tables tie each spelling to its quantity or total and to its kind of unit; parsing, the
 * error messages and the catalogue share them, so a new entry shows up in all three. Streams are
 * found by their spelled name, heaters and expansions by a number from 1.
 */
#include "study/plant_columns.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace heatbal {

namespace {

using Quantity = PlantColumn::Quantity;

// The tables are constant while the unit system is the plant's, so they hold a kind and unit_of
// turns it into text.
enum class UnitKind {
  pressure,
  temperature,
  difference,
  enthalpy,
  flow,
  power,
  heat_flow,
  heat_rate,
  none
};

std::string unit_of(UnitKind kind, plant::UnitSystem units) {
  const plant::UnitNames names = plant::unit_names(units);
  switch (kind) {
    case UnitKind::pressure:
      return names.pressure;
    case UnitKind::temperature:
      return names.temperature;
    case UnitKind::difference:
      // A temperature difference has its own unit because SI temperatures and differences are
      // named differently: a terminal difference is given in K.
      return units == plant::UnitSystem::us ? "F" : "K";
    case UnitKind::enthalpy:
      return names.enthalpy;
    case UnitKind::flow:
      return names.flow;
    case UnitKind::power:
      return names.power;
    case UnitKind::heat_flow:
      return names.heat_flow;
    case UnitKind::heat_rate:
      return names.heat_rate;
    case UnitKind::none:
      break;
  }
  // Reached for UnitKind::none: a fraction has an empty unit.
  return {};
}

struct QuantityName {
  const char* name;
  Quantity quantity;
  UnitKind unit;
};
// The order here is the order of the names in error messages and in the catalogue.
constexpr std::array<QuantityName, 4> STREAM_QUANTITIES{{
    {"pressure", Quantity::pressure, UnitKind::pressure},
    {"temperature", Quantity::temperature, UnitKind::temperature},
    {"enthalpy", Quantity::enthalpy, UnitKind::enthalpy},
    {"flow", Quantity::flow, UnitKind::flow},
}};
constexpr std::array<QuantityName, 3> HEATER_QUANTITIES{{
    {"extraction_flow", Quantity::extraction_flow, UnitKind::flow},
    {"ttd", Quantity::ttd, UnitKind::difference},
    {"dca", Quantity::dca, UnitKind::difference},
}};

// The pointer to member lets one column read its total from any balance, so a new total needs an
// entry in TOTALS and no new case in plant_column_value.
struct TotalName {
  const char* name;
  double plant::Totals::*value;
  UnitKind unit;
};
constexpr std::array<TotalName, 14> TOTALS{{
    {"turbine_power", &plant::Totals::turbine_power, UnitKind::power},
    {"generator_output", &plant::Totals::generator_output, UnitKind::power},
    {"pump_power", &plant::Totals::pump_power, UnitKind::power},
    {"pump_shaft_power", &plant::Totals::pump_shaft_power, UnitKind::power},
    {"auxiliary_load", &plant::Totals::auxiliary_load, UnitKind::power},
    {"net_output", &plant::Totals::net_output, UnitKind::power},
    {"cycle_heat_input", &plant::Totals::cycle_heat_input, UnitKind::heat_flow},
    {"boiler_heat_input", &plant::Totals::boiler_heat_input, UnitKind::heat_flow},
    {"reheat_heat_input", &plant::Totals::reheat_heat_input, UnitKind::heat_flow},
    {"condenser_duty", &plant::Totals::condenser_duty, UnitKind::heat_flow},
    {"gross_heat_rate", &plant::Totals::gross_heat_rate, UnitKind::heat_rate},
    {"turbine_cycle_heat_rate", &plant::Totals::turbine_cycle_heat_rate, UnitKind::heat_rate},
    {"net_heat_rate", &plant::Totals::net_heat_rate, UnitKind::heat_rate},
    {"thermal_efficiency", &plant::Totals::thermal_efficiency, UnitKind::none},
}};

// The result points into the table, so the table must outlive it, as the constant ones here do;
// null means that no entry has the name.
template <typename Table>
auto find_named(const Table& table, std::string_view name) -> decltype(&table[0]) {
  for (const auto& entry : table) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

template <typename Table>
std::string names_of(const Table& table) {
  std::string names;
  for (const auto& entry : table) names += (names.empty() ? "" : ", ") + std::string(entry.name);
  return names;
}

// A leading zero is refused so that each number has one spelling: "3" is taken, "03" and "0" are
// not. "-1" fails the test against 1, and "3x" is not read to its end.
std::optional<int> number_from_one(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '0' || error != std::errc{} ||
      end != text.data() + text.size() || value < 1) {
    return std::nullopt;
  }
  return value;
}

std::string range_text(int count) {
  return count == 1 ? "1" : "1 to " + std::to_string(count);
}

// Compares the spelled forms, since the column keeps the name with underscores. If two streams
// spell alike, the first in the balance is taken.
const plant::Stream* stream_spelled(const plant::PlantBalance& balance, std::string_view name) {
  for (const plant::Stream& stream : balance.streams) {
    if (plant_stream_column_name(stream.name) == name) return &stream;
  }
  return nullptr;
}

}  // namespace

PlantColumnShape plant_column_shape(const plant::PlantBalance& balance, int heaters) {
  PlantColumnShape shape;
  shape.units = balance.units;
  shape.heaters = heaters;
  shape.streams.emplace();
  for (const plant::Stream& stream : balance.streams) shape.streams->push_back(stream.name);
  // Here both streams and expansions are filled in, so parse_plant_column checks names against
  // them instead of leaving them to each case.
  shape.expansions = static_cast<int>(balance.expansions.size());
  return shape;
}

std::string plant_stream_column_name(std::string_view stream_name) {
  std::string name(stream_name);
  // Only blanks change; dots and hyphens stay, which is why parse_plant_column looks for the
  // quantity after the last dot. The spelling cannot be turned back, as an underscore may have
  // been one already, so lookups spell the balance's names instead.
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

std::variant<PlantColumn, std::string> parse_plant_column(std::string_view name,
                                                          const PlantColumnShape& shape) {
  const std::string unknown = "unknown column '" + std::string(name) + "'";
  const std::size_t first_dot = name.find('.');
  if (first_dot == std::string_view::npos) {
    return unknown +
           ": a column is stream.NAME.QUANTITY, heater.K.QUANTITY, section.K.power "
           "or total.NAME";
  }
  const std::string_view kind = name.substr(0, first_dot);
  const std::string_view rest = name.substr(first_dot + 1);
  PlantColumn column;
  column.name = std::string(name);
  // Totals are settled before the second split because total.NAME has no further dot and would
  // fail the check below.
  if (kind == "total") {
    const TotalName* total = find_named(TOTALS, rest);
    if (total == nullptr) return unknown + ": the totals are " + names_of(TOTALS);
    column.quantity = Quantity::total;
    column.total = total->value;
    column.unit = unit_of(total->unit, shape.units);
    return column;
  }
  // A stream's name may hold dots: the quantity follows the last.
  const std::size_t last_dot = rest.rfind('.');
  if (last_dot == std::string_view::npos) {
    return unknown +
           ": a column is stream.NAME.QUANTITY, heater.K.QUANTITY, section.K.power "
           "or total.NAME";
  }
  // For stream.main_steam.pressure, `rest` is main_steam.pressure, which splits into `which`
  // main_steam and `quantity` pressure.
  const std::string_view which = rest.substr(0, last_dot);
  const std::string_view quantity = rest.substr(last_dot + 1);
  if (kind == "stream") {
    const QuantityName* found = find_named(STREAM_QUANTITIES, quantity);
    if (found == nullptr) return unknown + ": a stream has " + names_of(STREAM_QUANTITIES);
    // Without a list of streams any name is accepted here, and a case whose balance lacks the
    // stream gives no value.
    if (shape.streams) {
      const auto stream = std::find_if(shape.streams->begin(), shape.streams->end(),
                                       [&](const std::string& stream_name) {
                                         return plant_stream_column_name(stream_name) == which;
                                       });
      if (stream == shape.streams->end()) {
        std::string streams;
        for (const std::string& stream_name : *shape.streams) {
          streams += (streams.empty() ? "" : ", ") + plant_stream_column_name(stream_name);
        }
        return unknown + ": the plant has no stream '" + std::string(which) +
               "'; its streams are " + streams;
      }
    }
    column.stream = std::string(which);
    column.quantity = found->quantity;
    column.unit = unit_of(found->unit, shape.units);
    return column;
  }
  if (kind == "heater") {
    const QuantityName* found = find_named(HEATER_QUANTITIES, quantity);
    if (found == nullptr) return unknown + ": a heater has " + names_of(HEATER_QUANTITIES);
    const std::optional<int> heater = number_from_one(which);
    // The heater count is known in every shape, so this check is always made; with no heaters,
    // every number is refused.
    if (!heater || *heater > shape.heaters) {
      return unknown + (shape.heaters == 0
                            ? ": the plant has no heaters"
                            : ": the plant has heaters " + range_text(shape.heaters));
    }
    column.index = *heater;
    column.quantity = found->quantity;
    column.unit = unit_of(found->unit, shape.units);
    return column;
  }
  if (kind == "section") {
    if (quantity != "power") return unknown + ": a section has power";
    const std::optional<int> section = number_from_one(which);
    // The upper limit holds only when the number of expansions is known; otherwise any number from
    // 1 passes and plant_column_value checks it against each balance.
    if (!section || (shape.expansions && *section > *shape.expansions)) {
      return unknown + ": the turbine has sections " +
             (shape.expansions ? range_text(*shape.expansions) : std::string("from 1"));
    }
    column.index = *section;
    column.quantity = Quantity::power;
    column.unit = unit_of(UnitKind::power, shape.units);
    return column;
  }
  return unknown +
         ": a column is stream.NAME.QUANTITY, heater.K.QUANTITY, section.K.power or "
         "total.NAME";
}

// Builds the names with the same tables and the same spelling that parse_plant_column uses, so
// they parse against this balance's shape when its heater count matches.
std::vector<std::string> plant_column_catalogue(const plant::PlantBalance& balance) {
  std::vector<std::string> names;
  for (const plant::Stream& stream : balance.streams) {
    for (const QuantityName& quantity : STREAM_QUANTITIES) {
      names.push_back("stream." + plant_stream_column_name(stream.name) + "." + quantity.name);
    }
  }
  for (std::size_t heater = 1; heater <= balance.heaters.size(); ++heater) {
    for (const QuantityName& quantity : HEATER_QUANTITIES) {
      names.push_back("heater." + std::to_string(heater) + "." + quantity.name);
    }
  }
  for (std::size_t section = 1; section <= balance.expansions.size(); ++section) {
    names.push_back("section." + std::to_string(section) + ".power");
  }
  for (const TotalName& total : TOTALS) names.push_back(std::string("total.") + total.name);
  return names;
}

std::optional<double> plant_column_value(const PlantColumn& column,
                                         const plant::PlantBalance& balance) {
  // Gives null for a number this balance does not have. Numbers start at 1, so heater 3 is element
  // 2; a negative index becomes a huge size_t and fails the upper test.
  const auto heater = [&]() -> const plant::HeaterResult* {
    const auto k = static_cast<std::size_t>(column.index);
    return k >= 1 && k <= balance.heaters.size() ? &balance.heaters[k - 1] : nullptr;
  };
  switch (column.quantity) {
    case Quantity::pressure:
    case Quantity::temperature:
    case Quantity::enthalpy:
    case Quantity::flow: {
      // Searched by name in each balance, not by a remembered position, because the streams can
      // differ from case to case.
      const plant::Stream* stream = stream_spelled(balance, column.stream);
      if (stream == nullptr) return std::nullopt;
      switch (column.quantity) {
        case Quantity::pressure:
          return stream->pressure;
        case Quantity::temperature:
          return stream->temperature;
        case Quantity::enthalpy:
          return stream->enthalpy;
        // Stands for flow alone, as the outer cases let only the four stream quantities in.
        default:
          return stream->flow;
      }
    }
    case Quantity::extraction_flow:
      if (const plant::HeaterResult* h = heater()) return h->extraction_flow;
      return std::nullopt;
    case Quantity::ttd:
      // A heater can exist and still have no TTD; the empty value is then passed on as it is. The
      // same goes for the DCA below.
      if (const plant::HeaterResult* h = heater()) return h->ttd;
      return std::nullopt;
    case Quantity::dca:
      if (const plant::HeaterResult* h = heater()) return h->dca;
      return std::nullopt;
    case Quantity::power: {
      const auto k = static_cast<std::size_t>(column.index);
      if (k < 1 || k > balance.expansions.size()) return std::nullopt;
      return balance.expansions[k - 1].generator_power;
    }
    case Quantity::total:
      // Needs `total` to be set: a default PlantColumn has this quantity with a null pointer, and
      // parse_plant_column fills it in.
      return balance.totals.*column.total;
  }
  return std::nullopt;
}

}  // namespace heatbal
