#pragma once
// A study's output: its columns and the text of each row in CSV, JSON lines or an aligned
// table.
//
// Columns: case, field_N for every field the study sets, generator_output, gross_heat_rate,
// boiler_heat_input, exhaust_quality; with the optimizer also passes, settled and
// heater_1_pressure to heater_4_pressure (the final ones); then the columns asked for
// (StudyPlan::columns); then error. A failed case has its
// error and empty results. The fits' numbers are single precision, IF97's double, each written
// as the shortest text that reads back to it. JSON lines carry the same keys and the whole balance
// under "balance".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/study_case.hpp"

namespace heatbal {

// xlsx: a workbook (written by the command line; it has no row text).
enum class OutputFormat { csv, jsonl, text, xlsx };

// "csv", "jsonl", "text" or "xlsx".
std::optional<OutputFormat> parse_output_format(std::string_view name);

// A cell of a row: empty, a text (the case's name, an error) or a bare value (a number, true,
// false) written as it stands.
struct StudyCell {
  enum class Kind { empty, text, value };
  Kind kind = Kind::empty;
  std::string text;
};

std::vector<std::string> study_column_names(const StudyPlan& plan);

// The unit of each column (empty for names, fractions, counts, flags and the error).
std::vector<std::string> study_column_units(const StudyPlan& plan);

// The row's cells, one per column.
std::vector<StudyCell> study_row_cells(const StudyRow& row, const StudyPlan& plan);

// A case's balance document as --json prints its balance (a screen file's) or the plant (a
// plant file's), on one line.
using BalanceJsonText = std::function<std::string(const document::BalanceDocument& balance)>;

class RowFormat {
 public:
  virtual ~RowFormat() = default;
  // What comes before the first row, line end included (may be empty).
  virtual std::string header() const = 0;
  // The row's text, line end included. Safe to call from many threads at once.
  virtual std::string row_text(const StudyRow& row) const = 0;
};

// RFC 4180 CSV: a header line of the column names, a line per row; a text is quoted when it
// holds a comma, a quote, a line end or blanks at either end.
std::unique_ptr<RowFormat> csv_row_format(const StudyPlan& plan);

// One JSON object per line, without a header: the columns as keys (null where empty), then
// "balance" (null for a failed case). A study with IF97 properties names them before the
// balance, as --json does: "steam_model":"IAPWS-IF97".
std::unique_ptr<RowFormat> jsonl_row_format(const StudyPlan& plan, BalanceJsonText balance_json);

// An aligned table for the terminal: the column names and their units, then each row with its
// values right aligned under them and the error at the end.
std::unique_ptr<RowFormat> text_row_format(const StudyPlan& plan);

std::unique_ptr<RowFormat> make_row_format(OutputFormat format, const StudyPlan& plan,
                                           BalanceJsonText balance_json);

}  // namespace heatbal
