/*
 * Writes each row of a study as one JSON object on its own line. The constructor encodes once what
 * the rows share, the keys and the steam model's entry; row_text() joins these with the row's
 * cells and puts the balance document last, or null when the case has none.
 */
#include <string>

#include "console/json_string.hpp"
#include "study/row_format.hpp"

namespace heatbal {

namespace {

std::string json_string(const std::string& text) {
  return json_string_literal(text);
}

class JsonlRowFormat : public RowFormat {
 public:
  JsonlRowFormat(StudyPlan plan, BalanceJsonText balance_json)
      : plan_(std::move(plan)), balance_json_(std::move(balance_json)) {
    if (plan_.steam != SteamModel::fits) {
      steam_model_ = ",\"steam_model\":" + json_string(std::string(steam_model_name(plan_.steam)));
    }
    // Keys and cells are matched by position, so study_column_names and study_row_cells must give
    // the same columns in the same order for a plan.
    for (const std::string& name : study_column_names(plan_)) keys_.push_back(json_string(name));
  }

  std::string header() const override { return {}; }

  std::string row_text(const StudyRow& row) const override {
    const std::vector<StudyCell> cells = study_row_cells(row, plan_);
    std::string line = "{";
    for (std::size_t k = 0; k < cells.size(); ++k) {
      if (k > 0) line += ',';
      line += keys_[k] + ':';
      switch (cells[k].kind) {
        case StudyCell::Kind::empty:
          line += "null";
          break;
        case StudyCell::Kind::text:
          line += json_string(cells[k].text);
          break;
        case StudyCell::Kind::value:
          // Goes in without quotes or escapes, so the cell's text must already be a JSON value.
          line += cells[k].text;
          break;
      }
    }
    // The text brings its own leading comma, so an empty one leaves the object well formed.
    line += steam_model_;
    line += ",\"balance\":";
    line += row.result.balance ? balance_json_(row.result.balance.document()) : "null";
    return line + "}\n";
  }

 private:
  StudyPlan plan_;
  BalanceJsonText balance_json_;
  std::string steam_model_;  // the key and value before the balance, or nothing for the fits
  std::vector<std::string> keys_;
};

}  // namespace

std::unique_ptr<RowFormat> jsonl_row_format(const StudyPlan& plan, BalanceJsonText balance_json) {
  return std::make_unique<JsonlRowFormat>(plan, std::move(balance_json));
}

}  // namespace heatbal
