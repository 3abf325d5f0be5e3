#include <algorithm>
#include <string>

#include "console/escaped_text.hpp"
#include "study/row_format.hpp"

namespace heatbal {

namespace {

constexpr std::size_t CASE_WIDTH = 6;
constexpr std::size_t VALUE_WIDTH = 10;
// A plant file's doubles: room for 17 significant digits, a point and a sign.
constexpr std::size_t DOUBLE_VALUE_WIDTH = 19;
constexpr const char* COLUMN_GAP = "  ";

class TextRowFormat : public RowFormat {
 public:
  explicit TextRowFormat(StudyPlan plan) : plan_(std::move(plan)) {
    const std::size_t value_width = plan_.keys.empty() ? VALUE_WIDTH : DOUBLE_VALUE_WIDTH;
    for (const std::string& name : study_column_names(plan_)) {
      widths_.push_back(std::max(name.size(), value_width));
    }
    widths_.front() = CASE_WIDTH;
  }

  // The names, and under each the unit of its values (none under the case and the error).
  std::string header() const override {
    const std::vector<std::string> names = study_column_names(plan_);
    const std::vector<std::string> units = study_column_units(plan_);
    std::string line = padded_right(names.front(), widths_.front());
    std::string unit_line(widths_.front(), ' ');
    for (std::size_t k = 1; k + 1 < names.size(); ++k) {
      line += COLUMN_GAP + padded_left(names[k], widths_[k]);
      unit_line += COLUMN_GAP + padded_left(units[k], widths_[k]);
    }
    line += COLUMN_GAP + names.back();
    unit_line.erase(unit_line.find_last_not_of(' ') + 1);
    return line + '\n' + unit_line + '\n';
  }

  // The texts of the row (a case's name, an error that quotes a cell) come from outside and go
  // to a person's terminal: escaped.
  std::string row_text(const StudyRow& row) const override {
    std::vector<StudyCell> cells = study_row_cells(row, plan_);
    for (StudyCell& cell : cells) {
      if (cell.kind == StudyCell::Kind::text) cell.text = escape_control_characters(cell.text);
    }
    std::string line = padded_right(cells.front().text, widths_.front());
    for (std::size_t k = 1; k + 1 < cells.size(); ++k) {
      line += COLUMN_GAP + padded_left(cells[k].text, widths_[k]);
    }
    line += COLUMN_GAP + cells.back().text;
    line.erase(line.find_last_not_of(' ') + 1);
    return line + '\n';
  }

 private:
  static std::string padded_left(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
  }
  static std::string padded_right(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
  }

  StudyPlan plan_;
  std::vector<std::size_t> widths_;
};

}  // namespace

std::unique_ptr<RowFormat> text_row_format(const StudyPlan& plan) {
  return std::make_unique<TextRowFormat>(plan);
}

}  // namespace heatbal
