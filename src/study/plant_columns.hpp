#pragma once
// The columns a plant file's study adds on request (--columns), one scheme for any plant:
//
//   stream.NAME.QUANTITY   NAME a stream of the balance with each blank as _ (main_steam,
//                          feedwater_leaving_heater_2, leak-off_to_HP_heater); QUANTITY
//                          pressure, temperature, enthalpy or flow
//   heater.K.QUANTITY      K = 1 to the plant's heaters; extraction_flow, ttd or dca
//   section.K.power        K = 1 to the turbine's expansions, from the turbine inlet down, in
//                          the order of the report's expansions: its share of the generator
//                          output (flow x enthalpy drop x generator efficiency)
//   total.NAME             every total of the balance (turbine_power ... thermal_efficiency)
//
// each in the plant's units (US or SI), and checked against the plant the file describes.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "heatbal/plant/plant_balance.hpp"

namespace heatbal {

struct PlantColumn {
  enum class Quantity {
    pressure,
    temperature,
    enthalpy,
    flow,
    extraction_flow,
    ttd,
    dca,
    power,
    total,
  };
  std::string name;  // as asked for
  std::string unit;  // empty for a fraction
  Quantity quantity = Quantity::total;
  std::string stream;  // the stream's name as the column spells it
  int index = 0;       // the heater's or the expansion's number from 1
  double plant::Totals::*total = nullptr;
};

// What the columns are checked against: the plant's units and heaters, and, when the plant as
// the file gives it could be calculated, its streams and expansions (none: a stream or an
// expansion is looked for case by case).
struct PlantColumnShape {
  plant::UnitSystem units = plant::UnitSystem::us;
  int heaters = 0;
  std::optional<std::vector<std::string>> streams;
  std::optional<int> expansions;
};

// The shape of a calculated plant.
PlantColumnShape plant_column_shape(const plant::PlantBalance& balance, int heaters);

// A stream's name as a column spells it: each blank as _.
std::string plant_stream_column_name(std::string_view stream_name);

// The column of that name, or what is wrong with it ("unknown column 'NAME': ...", saying what
// the plant has).
std::variant<PlantColumn, std::string> parse_plant_column(std::string_view name,
                                                          const PlantColumnShape& shape);

// Every name --columns takes for this plant, in the order of the documentation.
std::vector<std::string> plant_column_catalogue(const plant::PlantBalance& balance);

// The column's value in a balance; nothing where the plant has none (a stream this case does
// not have, an open heater's TTD and DCA, a heater out of service's TTD and DCA).
std::optional<double> plant_column_value(const PlantColumn& column,
                                         const plant::PlantBalance& balance);

}  // namespace heatbal
