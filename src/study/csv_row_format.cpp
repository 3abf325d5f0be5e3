/*
 * Writes the rows of a study as CSV text. The header and the rows take their columns from the same
 * plan, of which the format keeps its own copy, and each ends in a line feed.
 */
#include <string>

#include "study/row_format.hpp"

namespace heatbal {

namespace {

// Room for a row of the usual columns at once.
constexpr std::size_t LINE_RESERVE = 160;

bool needs_quotes(const std::string& text) {
  if (text.find_first_of(",\"\r\n") != std::string::npos) return true;
  // Blanks and tabs at either end need quotes because a reader may drop them around an unquoted
  // field, as libcsv does.
  return !text.empty() &&
         (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t');
}

void append_cell(std::string& line, const StudyCell& cell) {
  if (cell.kind != StudyCell::Kind::text || !needs_quotes(cell.text)) {
    line += cell.text;
    return;
  }
  line += '"';
  for (const char ch : cell.text) {
    // A quote inside the text is doubled: a"b is written as "a""b".
    if (ch == '"') line += '"';
    line += ch;
  }
  line += '"';
}

class CsvRowFormat : public RowFormat {
 public:
  explicit CsvRowFormat(StudyPlan plan) : plan_(std::move(plan)) {}

  std::string header() const override {
    std::string line;
    for (const std::string& name : study_column_names(plan_)) {
      if (!line.empty()) line += ',';
      line += name;
    }
    return line + '\n';
  }

  std::string row_text(const StudyRow& row) const override {
    std::string line;
    line.reserve(LINE_RESERVE);
    // A flag and not a test for an empty line as in header(): when the first cell is empty, the
    // comma after it must still be written.
    bool first = true;
    for (const StudyCell& cell : study_row_cells(row, plan_)) {
      if (!first) line += ',';
      first = false;
      append_cell(line, cell);
    }
    line += '\n';
    return line;
  }

 private:
  StudyPlan plan_;
};

}  // namespace

std::unique_ptr<RowFormat> csv_row_format(const StudyPlan& plan) {
  return std::make_unique<CsvRowFormat>(plan);
}

}  // namespace heatbal
