/*
 * Turns sweep texts and case file rows into study cases, handed out one at a time by next(). For
 * sweeps, parse_plant_sweep_range checks each text, plant_sweep_problem checks them together, and
 * PlantSweepCases then calculates any case from its index, so no list of cases is held. For a case
 * file, the PlantCsvCases constructor reads the header and fixes which cell belongs to which key,
 * and next() relies on that for each row. A bad header throws, while a bad row becomes a case
 * carrying its input error.
 */
#include "study/plant_cases.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "plant_file/key_setting.hpp"
#include "study/csv_cases.hpp"

namespace heatbal {

namespace {

// 2^50 lies below 2^53, so a case index up to this limit converts to double exactly in
// PlantSweepRange::value.
constexpr std::int64_t MAX_STUDY_CASES = std::int64_t{1} << 50;
constexpr std::string_view NAME_COLUMN = "case";

// from_chars would take a leading minus, so it is refused here, "-0" included; a number too large
// for 64 bits fails through `error`.
std::optional<std::int64_t> digits_value(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '-' || error != std::errc{} ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// A dotted key as --set takes it, not a field number.
bool is_key(std::string_view text) {
  // The parser wants a whole setting, so "=0" stands in for a value. The cast keeps isalpha
  // defined for bytes that are negative as char.
  return !text.empty() && std::isalpha(static_cast<unsigned char>(text.front())) &&
         plant_file::parse_key_setting(std::string(text) + "=0").has_value();
}

}  // namespace

std::optional<double> plant_cell_number(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  // from_chars also reads "inf" and "nan"; the character list keeps them out. That matters because
  // NaN in a case means an empty cell (keeps_file_value).
  if (text.empty() || text.front() == '+' ||
      text.find_first_not_of("+-.0123456789eE") != std::string_view::npos) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used: "2-3" stops at the minus and is refused, as is "1e999", which is
  // out of range.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

double PlantSweepRange::value(std::int64_t i) const {
  // Returning `to` itself avoids a rounding difference at the end, and spares a count of 1 the
  // division by zero below. For 2:6:5, value 1 is 2 + 1 * 4 / 4 = 3.
  if (i == count - 1) return to;
  return from + static_cast<double>(i) * (to - from) / static_cast<double>(count - 1);
}

std::variant<PlantSweepRange, std::string> parse_plant_sweep_range(std::string_view text) {
  const std::string expected = "expected KEY=FROM:TO:COUNT, got '" + std::string(text) + "'";
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return expected;
  const std::size_t first_colon = text.find(':', equals);
  // A missing first colon must not be searched from, as npos + 1 wraps to 0; passing npos on lets
  // one test catch both missing colons.
  const std::size_t second_colon =
      first_colon == std::string_view::npos ? first_colon : text.find(':', first_colon + 1);
  if (second_colon == std::string_view::npos ||
      text.find(':', second_colon + 1) != std::string_view::npos) {
    return expected;
  }
  PlantSweepRange range;
  range.key = std::string(text.substr(0, equals));
  if (!is_key(range.key)) {
    return "KEY must be a plant file's dotted key (heater.3.ttd), got '" + range.key + "'";
  }
  const std::string_view from_text = text.substr(equals + 1, first_colon - equals - 1);
  const std::string_view to_text = text.substr(first_colon + 1, second_colon - first_colon - 1);
  const std::optional<double> from = plant_cell_number(from_text);
  if (!from) return "FROM '" + std::string(from_text) + "' is not a number";
  const std::optional<double> to = plant_cell_number(to_text);
  if (!to) return "TO '" + std::string(to_text) + "' is not a number";
  range.from = *from;
  range.to = *to;
  const std::string_view count_text = text.substr(second_colon + 1);
  const std::optional<std::int64_t> count = digits_value(count_text);
  if (!count || *count < 2 || *count > MAX_STUDY_CASES) {
    return "COUNT must be a whole number of at least 2, got '" + std::string(count_text) + "'";
  }
  range.count = *count;
  return range;
}

std::optional<std::string> plant_sweep_problem(const std::vector<PlantSweepRange>& ranges) {
  std::int64_t cases = 1;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (ranges[i].key == ranges[j].key) return "the key " + ranges[i].key + " is swept twice";
    }
    // Dividing the limit avoids overflowing the product: after a count of 2^30, a second 2^30
    // exceeds 2^50 / 2^30 = 2^20 and is refused.
    if (ranges[i].count > MAX_STUDY_CASES / cases) return "the sweeps make too many cases";
    cases *= ranges[i].count;
  }
  return std::nullopt;
}

PlantSweepCases::PlantSweepCases(std::vector<PlantSweepRange> ranges) : ranges_(std::move(ranges)) {
  // The product is not checked here, so the ranges must have passed plant_sweep_problem first.
  for (const PlantSweepRange& range : ranges_) case_count_ *= range.count;
}

StudyCase PlantSweepCases::case_at(std::int64_t index) const {
  StudyCase study_case;
  study_case.name = std::to_string(index + 1);
  study_case.key_values.resize(ranges_.size());
  // Reads the index as a number with one digit per sweep, the last key varying fastest. With
  // counts 5 and 3, index 7 gives 7 % 3 = 1 for the second key, then 7 / 3 = 2 for the first.
  for (std::size_t k = ranges_.size(); k-- > 0;) {
    study_case.key_values[k] = ranges_[k].value(index % ranges_[k].count);
    index /= ranges_[k].count;
  }
  return study_case;
}

std::optional<StudyCase> PlantSweepCases::next() {
  if (next_index_ >= case_count_) return std::nullopt;
  return case_at(next_index_++);
}

std::vector<std::string> PlantSweepCases::keys() const {
  std::vector<std::string> keys;
  for (const PlantSweepRange& range : ranges_) keys.push_back(range.key);
  return keys;
}

PlantCsvCases::PlantCsvCases(std::istream& input) : records_(input) {
  const std::optional<std::vector<std::string>> header = records_.next();
  if (!header) throw CaseFileError("the case file has no header row");
  column_count_ = header->size();
  for (std::size_t column = 0; column < header->size(); ++column) {
    const std::string& name = (*header)[column];
    if (name == NAME_COLUMN) {
      if (name_column_) throw CaseFileError("the header has column 'case' twice");
      name_column_ = column;
      continue;
    }
    if (!is_key(name)) {
      throw CaseFileError("the header's column '" + name +
                          "' is neither 'case' nor a plant file's key (heater.3.ttd)");
    }
    if (std::find(keys_.begin(), keys_.end(), name) != keys_.end()) {
      throw CaseFileError("the header has the key " + name + " twice");
    }
    // Both lists grow together: keys_[k] is read from cell key_columns_[k], which skips the `case`
    // column wherever it stands.
    keys_.push_back(name);
    key_columns_.push_back(column);
  }
  if (keys_.empty()) throw CaseFileError("the header names no key");
}

std::optional<StudyCase> PlantCsvCases::next() {
  std::optional<std::vector<std::string>> cells = records_.next();
  if (!cells) return std::nullopt;
  const std::int64_t row = ++rows_read_;
  StudyCase study_case;
  // The name is taken before the width check so that a faulty row still carries it; a short row
  // may lack the cell, hence the bounds test.
  if (name_column_ && *name_column_ < cells->size()) study_case.name = (*cells)[*name_column_];
  if (study_case.name.empty()) study_case.name = std::to_string(row);
  if (cells->size() != column_count_) {
    study_case.input_error = "the row has " + std::to_string(cells->size()) +
                             " cells, the header " + std::to_string(column_count_);
    return study_case;
  }
  std::vector<double> values;
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    const std::string& cell = (*cells)[key_columns_[k]];
    // True for an empty cell as well as for blanks only. Blanks around a number are not trimmed,
    // so " 5" is an input error.
    if (std::all_of(cell.begin(), cell.end(), [](char ch) { return ch == ' ' || ch == '\t'; })) {
      values.push_back(std::numeric_limits<double>::quiet_NaN());
      continue;
    }
    const std::optional<double> value = plant_cell_number(cell);
    if (!value) {
      study_case.input_error = keys_[k] + ": '" + cell + "' is not a number";
      return study_case;
    }
    values.push_back(*value);
  }
  // Set only once every cell has been read, so a row with an input error has no key values at all.
  study_case.key_values = std::move(values);
  return study_case;
}

}  // namespace heatbal
