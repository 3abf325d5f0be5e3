/*
 * Lays out the table of a plant study: the column names, their units and the cells of each row.
 * The three public functions walk the same sequence of case, keys, fixed totals, optimizer columns
 * when the plan optimizes, requested columns and error. Only position ties a cell to its name and
 * unit, so a column added to one function must be added to the others at the same place. A missing
 * value gives an empty cell and is never skipped, which keeps every row at full width.
 */
#include "study/plant_row_cells.hpp"

#include <charconv>
#include <cmath>

#include "heatbal/plant/plant_balance.hpp"
#include "study/plant_cases.hpp"
#include "study/plant_key_units.hpp"
#include "study/plant_study_plan.hpp"

namespace heatbal {

namespace {

enum class TotalUnit { power, heat_flow, heat_rate, fraction };

// The totals a row shows, in column order.
struct TotalColumn {
  const char* name;
  double plant::Totals::*value;
  TotalUnit unit;
};
// The order here is the order of the columns; names, units and cells all loop over this one table.
constexpr TotalColumn TOTAL_COLUMNS[] = {
    {"generator_output", &plant::Totals::generator_output, TotalUnit::power},
    {"gross_heat_rate", &plant::Totals::gross_heat_rate, TotalUnit::heat_rate},
    {"boiler_heat_input", &plant::Totals::boiler_heat_input, TotalUnit::heat_flow},
    {"net_output", &plant::Totals::net_output, TotalUnit::power},
    {"thermal_efficiency", &plant::Totals::thermal_efficiency, TotalUnit::fraction},
    {"turbine_cycle_heat_rate", &plant::Totals::turbine_cycle_heat_rate, TotalUnit::heat_rate},
    {"net_heat_rate", &plant::Totals::net_heat_rate, TotalUnit::heat_rate},
};

StudyCell number_cell(double value) {
  // An infinite or NaN result is shown as an empty cell instead of as text.
  if (!std::isfinite(value)) return {};
  char buffer[32];
  // Without a format, to_chars writes the shortest text that reads back as the same double. That
  // takes at most 24 characters, so the buffer suffices; no terminator is written, hence the end
  // pointer.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {StudyCell::Kind::value, std::string(buffer, written.ptr)};
}

const PlantStudyPlan& plant_plan(const StudyPlan& plan) {
  // Static because a reference to it is returned; it serves a plan that holds no plant part.
  static const PlantStudyPlan NONE{};
  return plan.plant ? *plan.plant : NONE;
}

}  // namespace

std::vector<std::string> plant_study_column_names(const StudyPlan& plan) {
  const PlantStudyPlan& plant = plant_plan(plan);
  std::vector<std::string> names{"case"};
  names.insert(names.end(), plan.keys.begin(), plan.keys.end());
  for (const TotalColumn& column : TOTAL_COLUMNS) names.emplace_back(column.name);
  if (plan.optimize) {
    names.emplace_back("passes");
    names.emplace_back("settled");
    // The number of pressure columns comes from the plan and not from a balance, so it is the same
    // for every row.
    for (int heater = 1; heater <= plant.heaters; ++heater) {
      names.push_back("heater_" + std::to_string(heater) + "_pressure");
    }
  }
  for (const PlantColumn& column : plant.columns) names.push_back(column.name);
  names.emplace_back("error");
  return names;
}

std::vector<std::string> plant_study_column_units(const StudyPlan& plan) {
  const PlantStudyPlan& plant = plant_plan(plan);
  const plant::UnitNames unit = plant::unit_names(plant.units);
  std::vector<std::string> units{""};
  for (const std::string& key : plan.keys) units.push_back(plant_key_unit(key, plant.units));
  for (const TotalColumn& column : TOTAL_COLUMNS) {
    switch (column.unit) {
      case TotalUnit::power:
        units.emplace_back(unit.power);
        break;
      case TotalUnit::heat_flow:
        units.emplace_back(unit.heat_flow);
        break;
      case TotalUnit::heat_rate:
        units.emplace_back(unit.heat_rate);
        break;
      case TotalUnit::fraction:
        units.emplace_back();
        break;
    }
  }
  if (plan.optimize) {
    // The passes and settled columns have no unit, but their places must be filled to keep the
    // pressures aligned.
    units.emplace_back();
    units.emplace_back();
    for (int heater = 1; heater <= plant.heaters; ++heater) units.emplace_back(unit.pressure);
  }
  for (const PlantColumn& column : plant.columns) units.push_back(column.unit);
  units.emplace_back();
  return units;
}

std::vector<StudyCell> plant_study_row_cells(const StudyRow& row, const StudyPlan& plan) {
  const PlantStudyPlan& plant = plant_plan(plan);
  std::vector<StudyCell> cells{{StudyCell::Kind::text, row.input.name}};
  for (std::size_t k = 0; k < plan.keys.size(); ++k) {
    // A row with an input error may have no key values, and NaN marks a key left as the file has
    // it; both give an empty cell.
    const bool given =
        k < row.input.key_values.size() && !keeps_file_value(row.input.key_values[k]);
    cells.push_back(given ? number_cell(row.input.key_values[k]) : StudyCell{});
  }
  const plant::PlantBalance* balance = nullptr;
  if (row.result.balance) {
    // Only a plant balance gives a pointer; any other kind gives null, and the balance columns
    // stay empty. The pointer is used after the read, so it needs the row's balance to stay in
    // place.
    balance = row.result.balance.read(
        BalanceReader{[](const plant::PlantBalance& plant_balance) { return &plant_balance; },
                      [](const auto&) -> const plant::PlantBalance* { return nullptr; }});
  }
  for (const TotalColumn& column : TOTAL_COLUMNS) {
    cells.push_back(balance != nullptr ? number_cell(balance->totals.*column.value) : StudyCell{});
  }
  if (plan.optimize) {
    const auto& search = row.result.optimizer;
    cells.push_back(search ? StudyCell{StudyCell::Kind::value, std::to_string(search->passes)}
                           : StudyCell{});
    cells.push_back(search ? StudyCell{StudyCell::Kind::value, search->settled ? "true" : "false"}
                           : StudyCell{});
    for (int heater = 1; heater <= plant.heaters; ++heater) {
      const auto k = static_cast<std::size_t>(heater - 1);
      // Pressures are shown only when a search ran, and the size test covers a balance with fewer
      // heaters than the plan. Heater 1 is element 0.
      const bool has = balance != nullptr && search && k < balance->heaters.size();
      cells.push_back(has ? number_cell(balance->heaters[k].shell_pressure) : StudyCell{});
    }
  }
  for (const PlantColumn& column : plant.columns) {
    // A case may lack the stream or heater asked for; its cell is then empty while the rest of the
    // row stands.
    const auto value = balance != nullptr ? plant_column_value(column, *balance) : std::nullopt;
    cells.push_back(value ? number_cell(*value) : StudyCell{});
  }
  cells.push_back(row.result.failed() ? StudyCell{StudyCell::Kind::text, row.result.error}
                                      : StudyCell{});
  return cells;
}

}  // namespace heatbal
