/*
 * Lays out a study's rows as parallel lists of column names, units and cells, and picks the format
 * that writes them. A plan with keys is handed over whole to the plant file's counterparts; the
 * rest is built here from the fields, the balance, the optimizer's outcome and the asked columns.
 * The three lists are matched by position alone, so a column added, moved or made conditional in
 * one needs the same change in the other two. A missing value still takes its place as an empty
 * cell.
 */
#include "study/row_format.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <variant>

#include "checks/plant_field_names.hpp"
#include "heatbal/plant_model.hpp"
#include "study/plant_row_cells.hpp"
#include "study/study_number_text.hpp"

namespace heatbal {

namespace {

StudyCell text_cell(std::string text) {
  return {StudyCell::Kind::text, std::move(text)};
}

// The float overload matters: the shortest text of 0.1f as a float is 0.1, but the same value
// widened to double needs 0.10000000149011612.
StudyCell number_cell(float value) {
  // A value without a decimal text (an infinity, a NaN) has no cell text that reads back.
  if (!std::isfinite(value)) return {};
  return {StudyCell::Kind::value, study_number_text(value)};
}

StudyCell number_cell(double value) {
  if (!std::isfinite(value)) return {};
  // The shortest form of a double takes at most 24 characters, such as -2.2250738585072014e-308,
  // so 32 are enough and the error code need not be looked at.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {StudyCell::Kind::value, std::string(buffer, written.ptr)};
}

// The result cells of a balance of either model, from generator_output to the heater
// pressures (these with the optimizer only).
template <typename Balance>
void append_result_cells(std::vector<StudyCell>& cells, const Balance* balance,
                         const std::optional<OptimizerSummary>& search, bool optimize) {
  // With a null balance this gives an empty cell whatever value it is passed, so a failed case
  // fills the same number of columns as a good one.
  const auto cell = [&](auto value) { return balance ? number_cell(value) : StudyCell{}; };
  using Number = decltype(Balance::gross_heat_rate);
  const Number none = 0;
  cells.push_back(cell(balance ? balance->generator_output : none));
  cells.push_back(cell(balance ? balance->gross_heat_rate : none));
  cells.push_back(cell(balance ? balance->boiler_heat_input : none));
  cells.push_back(cell(balance ? balance->state_quality[State::Exhaust] : none));
  if (!optimize) return;
  // These two depend on the optimizer's outcome only, so they can be filled even where the balance
  // is absent.
  cells.push_back(search ? StudyCell{StudyCell::Kind::value, std::to_string(search->passes)}
                         : StudyCell{});
  cells.push_back(search ? StudyCell{StudyCell::Kind::value, search->settled ? "true" : "false"}
                         : StudyCell{});
  // A pressure needs both the balance and an optimizer outcome. Without the latter the balance's
  // pressures are not the optimizer's, and the cells stay empty.
  for (int heater = 1; heater <= HEATER_COUNT; ++heater) {
    cells.push_back(balance && search ? number_cell(balance->state_pressure[State::heater(heater)])
                                      : StudyCell{});
  }
}

void append_asked_cells(std::vector<StudyCell>& cells, const CaseBalance& balance,
                        const StudyPlan& plan) {
  for (const StudyColumn& column : plan.columns) {
    const std::optional<StudyColumnValue> value = study_column_value(column, balance);
    // The visit passes on the number in the type the value holds, so a float is not widened before
    // its text is made.
    cells.push_back(value ? std::visit([](auto number) { return number_cell(number); }, *value)
                          : StudyCell{});
  }
}

}  // namespace

std::optional<OutputFormat> parse_output_format(std::string_view name) {
  if (name == "csv") return OutputFormat::csv;
  if (name == "jsonl") return OutputFormat::jsonl;
  if (name == "text") return OutputFormat::text;
  if (name == "xlsx") return OutputFormat::xlsx;
  return std::nullopt;
}

std::vector<std::string> study_column_names(const StudyPlan& plan) {
  if (!plan.keys.empty()) return plant_study_column_names(plan);
  std::vector<std::string> names{"case"};
  for (const int field : plan.fields) names.push_back("field_" + std::to_string(field));
  for (const char* name :
       {"generator_output", "gross_heat_rate", "boiler_heat_input", "exhaust_quality"}) {
    names.emplace_back(name);
  }
  // The same flag governs these columns in the units and in append_result_cells: passes, settled,
  // then one pressure per heater.
  if (plan.optimize) {
    names.emplace_back("passes");
    names.emplace_back("settled");
    for (int heater = 1; heater <= HEATER_COUNT; ++heater) {
      names.push_back("heater_" + std::to_string(heater) + "_pressure");
    }
  }
  for (const StudyColumn& column : plan.columns) names.push_back(column.name);
  names.emplace_back("error");
  return names;
}

std::vector<std::string> study_column_units(const StudyPlan& plan) {
  if (!plan.keys.empty()) return plant_study_column_units(plan);
  // The empty first entry belongs to the case column.
  std::vector<std::string> units{""};
  for (const int field : plan.fields) units.emplace_back(plant_field_name(field).unit);
  for (const char* unit : {"kW", "Btu/kWh", "Btu/h", ""}) units.emplace_back(unit);
  if (plan.optimize) {
    units.emplace_back("");
    units.emplace_back("");
    for (int heater = 1; heater <= HEATER_COUNT; ++heater) units.emplace_back("psia");
  }
  for (const StudyColumn& column : plan.columns) units.push_back(column.unit);
  units.emplace_back("");
  return units;
}

std::vector<StudyCell> study_row_cells(const StudyRow& row, const StudyPlan& plan) {
  if (!plan.keys.empty()) return plant_study_row_cells(row, plan);
  std::vector<StudyCell> cells{text_cell(row.input.name)};
  for (std::size_t k = 0; k < plan.fields.size(); ++k) {
    // A case whose input could not be read has fewer values than the plan has fields, even none;
    // the remaining field columns are padded with empty cells.
    cells.push_back(k < row.input.values.size() ? number_cell(row.input.values[k]) : StudyCell{});
  }
  if (!row.result.balance) {
    // The template needs some model type to be instantiated; as the pointer is null, each result
    // that reads the balance becomes an empty cell.
    append_result_cells(cells, static_cast<const PlantModel*>(nullptr), row.result.optimizer,
                        plan.optimize);
  } else {
    // A plant balance matches the first lambda exactly, which overload resolution prefers to the
    // generic one, so the generic lambda receives just the other models.
    row.result.balance.read(BalanceReader{
        [&](const plant::PlantBalance&) {
          throw std::logic_error("a plant file's case in the columns of a screen file's study");
        },
        [&](const auto& classic) {
          append_result_cells(cells, &classic, row.result.optimizer, plan.optimize);
        }});
  }
  append_asked_cells(cells, row.result.balance, plan);
  cells.push_back(row.result.failed() ? text_cell(row.result.error) : StudyCell{});
  return cells;
}

std::unique_ptr<RowFormat> make_row_format(OutputFormat format, const StudyPlan& plan,
                                           BalanceJsonText balance_json) {
  switch (format) {
    case OutputFormat::csv:
      return csv_row_format(plan);
    case OutputFormat::jsonl:
      return jsonl_row_format(plan, std::move(balance_json));
    case OutputFormat::text:
      return text_row_format(plan);
    case OutputFormat::xlsx:
      // A workbook has no row text, so the caller must handle a null pointer for this format.
      return nullptr;
  }
  // Reached only with a value outside the enumerators.
  return csv_row_format(plan);
}

}  // namespace heatbal
