#include "study/row_format.hpp"

#include <charconv>
#include <cmath>

#include "heatbal/plant_model.hpp"
#include "study/study_number_text.hpp"

namespace heatbal {

namespace {

StudyCell text_cell(std::string text) {
  return {StudyCell::Kind::text, std::move(text)};
}

StudyCell number_cell(float value) {
  // A value without a decimal text (an infinity, a NaN) has no cell text that reads back.
  if (!std::isfinite(value)) return {};
  return {StudyCell::Kind::value, study_number_text(value)};
}

StudyCell number_cell(double value) {
  if (!std::isfinite(value)) return {};
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {StudyCell::Kind::value, std::string(buffer, written.ptr)};
}

// A document's value: a fits document's as the float it was calculated in.
StudyCell number_cell(const document::BalanceDocument& balance, double value) {
  if (balance.property_model == document::PropertyModel::fits) {
    return number_cell(static_cast<float>(value));
  }
  return number_cell(value);
}

// The result cells of a balance, from generator_output to the heater pressures (these with
// the optimizer only).
void append_result_cells(std::vector<StudyCell>& cells, const document::BalanceDocument* balance,
                         const std::optional<OptimizerSummary>& search, bool optimize) {
  const document::ClassicTables* t = balance ? &*balance->classic : nullptr;
  const auto cell = [&](double value) { return t ? number_cell(*balance, value) : StudyCell{}; };
  cells.push_back(cell(t ? t->generator_output : 0));
  cells.push_back(cell(t ? t->gross_heat_rate : 0));
  cells.push_back(cell(t ? t->boiler_heat_input : 0));
  cells.push_back(cell(t ? t->quality[State::Exhaust] : 0));
  if (!optimize) return;
  cells.push_back(search ? StudyCell{StudyCell::Kind::value, std::to_string(search->passes)}
                         : StudyCell{});
  cells.push_back(search ? StudyCell{StudyCell::Kind::value, search->settled ? "true" : "false"}
                         : StudyCell{});
  for (int heater = 1; heater <= HEATER_COUNT; ++heater) {
    cells.push_back(t && search ? cell(t->pressure[static_cast<std::size_t>(State::heater(heater))])
                                : StudyCell{});
  }
}

}  // namespace

std::optional<OutputFormat> parse_output_format(std::string_view name) {
  if (name == "csv") return OutputFormat::csv;
  if (name == "jsonl") return OutputFormat::jsonl;
  if (name == "text") return OutputFormat::text;
  return std::nullopt;
}

std::vector<std::string> study_column_names(const StudyPlan& plan) {
  std::vector<std::string> names{"case"};
  for (const int field : plan.fields) names.push_back("field_" + std::to_string(field));
  for (const char* name :
       {"generator_output", "gross_heat_rate", "boiler_heat_input", "exhaust_quality"}) {
    names.emplace_back(name);
  }
  if (plan.optimize) {
    names.emplace_back("passes");
    names.emplace_back("settled");
    for (int heater = 1; heater <= HEATER_COUNT; ++heater) {
      names.push_back("heater_" + std::to_string(heater) + "_pressure");
    }
  }
  names.emplace_back("error");
  return names;
}

std::vector<StudyCell> study_row_cells(const StudyRow& row, const StudyPlan& plan) {
  std::vector<StudyCell> cells{text_cell(row.input.name)};
  for (std::size_t k = 0; k < plan.fields.size(); ++k) {
    cells.push_back(k < row.input.values.size() ? number_cell(row.input.values[k]) : StudyCell{});
  }
  append_result_cells(cells, row.result.balance.get(), row.result.optimizer, plan.optimize);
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
  }
  return csv_row_format(plan);
}

}  // namespace heatbal
