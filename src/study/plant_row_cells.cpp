#include "study/plant_row_cells.hpp"

#include <charconv>
#include <cmath>

#include "heatbal/plant/plant_balance.hpp"
#include "study/plant_cases.hpp"

namespace heatbal {

namespace {

// The totals a row shows, in column order.
struct TotalColumn {
  const char* name;
  double plant::Totals::*value;
};
constexpr TotalColumn TOTAL_COLUMNS[] = {
    {"generator_output", &plant::Totals::generator_output},
    {"gross_heat_rate", &plant::Totals::gross_heat_rate},
    {"boiler_heat_input", &plant::Totals::boiler_heat_input},
    {"net_output", &plant::Totals::net_output},
    {"thermal_efficiency", &plant::Totals::thermal_efficiency},
    {"turbine_cycle_heat_rate", &plant::Totals::turbine_cycle_heat_rate},
    {"net_heat_rate", &plant::Totals::net_heat_rate},
};

StudyCell number_cell(double value) {
  if (!std::isfinite(value)) return {};
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {StudyCell::Kind::value, std::string(buffer, written.ptr)};
}

}  // namespace

std::vector<std::string> plant_study_column_names(const StudyPlan& plan) {
  std::vector<std::string> names{"case"};
  names.insert(names.end(), plan.keys.begin(), plan.keys.end());
  for (const TotalColumn& column : TOTAL_COLUMNS) names.emplace_back(column.name);
  names.emplace_back("error");
  return names;
}

std::vector<StudyCell> plant_study_row_cells(const StudyRow& row, const StudyPlan& plan) {
  std::vector<StudyCell> cells{{StudyCell::Kind::text, row.input.name}};
  for (std::size_t k = 0; k < plan.keys.size(); ++k) {
    const bool given =
        k < row.input.key_values.size() && !keeps_file_value(row.input.key_values[k]);
    cells.push_back(given ? number_cell(row.input.key_values[k]) : StudyCell{});
  }
  const plant::Totals* totals = nullptr;
  if (row.result.balance) {
    totals = row.result.balance.read(
        BalanceReader{[](const plant::PlantBalance& balance) { return &balance.totals; },
                      [](const auto&) -> const plant::Totals* { return nullptr; }});
  }
  for (const TotalColumn& column : TOTAL_COLUMNS) {
    cells.push_back(totals != nullptr ? number_cell(totals->*column.value) : StudyCell{});
  }
  cells.push_back(row.result.failed() ? StudyCell{StudyCell::Kind::text, row.result.error}
                                      : StudyCell{});
  return cells;
}

}  // namespace heatbal
