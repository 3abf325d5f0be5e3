/*
 * Turns the records of a CSV text into study cases. The constructor takes the first record as the
 * header and settles which cell belongs to which field; next() then checks each later record
 * against that layout. A bad header throws, while a bad row comes back as a case with its
 * input_error set, so the rows after it can still be read.
 */
#include "study/csv_cases.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "console/utf8_text.hpp"
#include "form/form_operations.hpp"
#include "form/read_back_text.hpp"

namespace heatbal {

namespace {

constexpr std::string_view NAME_COLUMN = "case";

// A field number in decimal digits, or nothing.
std::optional<int> field_number(const std::string& name) {
  int field = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), field);
  // from_chars stops at the first character that is no digit, so the end test refuses '12a'. It
  // would take a minus sign, which is refused separately. Leading zeros pass: '07' is field 7 and
  // counts as a repeat of a column '7'.
  if (name.empty() || name.front() == '-' || error != std::errc{} ||
      end != name.data() + name.size()) {
    return std::nullopt;
  }
  return field;
}

// The first control character of a cell, tab allowed: a byte 0-31 or 127, an 8-bit control
// (U+0080 to U+009F in UTF-8, or a byte 0x80 to 0x9F that is no part of a UTF-8 sequence).
std::optional<unsigned> first_control_character(std::string_view cell) {
  for (std::size_t i = 0; i < cell.size();) {
    const auto ch = static_cast<unsigned char>(cell[i]);
    if ((ch < 0x20 && ch != '\t') || ch == 0x7F) return ch;
    if (ch < 0x80) {
      ++i;
      continue;
    }
    // In UTF-8 these controls are the byte 0xC2 and then the code point itself as a byte, so C2 85
    // is reported as U+0085.
    if (is_utf8_c1_control(cell.substr(i))) return static_cast<unsigned char>(cell[i + 1]);
    const std::size_t length = utf8_sequence_length(cell.substr(i));
    if (length == 0 && ch < 0xA0) return ch;
    // A byte that starts no sequence and is no control (0xA0 and up) is stepped over singly;
    // without the minimum of 1 the loop would stand still on it.
    i += std::max<std::size_t>(length, 1);
  }
  return std::nullopt;
}

std::string control_character_problem(const std::string& what, unsigned code) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X", code);
  return what + " holds the control character U+00" + hex;
}

}  // namespace

CsvCases::CsvCases(std::istream& input, const FieldValues& base, int field_count)
    : records_(input), base_(base) {
  const std::optional<std::vector<std::string>> header = records_.next();
  if (!header) throw CaseFileError("the case file has no header row");
  column_count_ = header->size();
  for (std::size_t column = 0; column < header->size(); ++column) {
    const std::string& name = (*header)[column];
    const std::string quoted = "'" + name + "'";
    if (name == NAME_COLUMN) {
      if (name_column_) throw CaseFileError("the header has column 'case' twice");
      name_column_ = column;
      continue;
    }
    const std::optional<int> field = field_number(name);
    if (!field) {
      throw CaseFileError("the header's column " + quoted +
                          " is neither 'case' nor a field number");
    }
    if (*field < 1 || *field > field_count) {
      throw CaseFileError("the header's column " + quoted + " is not a field of the file (it has " +
                          "fields 1 to " + std::to_string(field_count) + ")");
    }
    if (std::find(fields_.begin(), fields_.end(), *field) != fields_.end()) {
      throw CaseFileError("the header has field " + name + " twice");
    }
    // The two vectors grow together and stay parallel: a header '3,case,7' gives fields 3 and 7
    // and columns 0 and 2.
    fields_.push_back(*field);
    field_columns_.push_back(column);
  }
}

StudyCase CsvCases::case_of(std::vector<std::string> cells, std::int64_t row) const {
  StudyCase study_case;
  // The name is taken before the cells are counted, so that a row that is too short is still
  // reported under its name when it reaches that column.
  if (name_column_ && *name_column_ < cells.size()) study_case.name = cells[*name_column_];
  // A name with control characters goes nowhere: the row is named by its number, and the
  // error says why, without the name.
  if (const auto code = first_control_character(study_case.name)) {
    study_case.name = std::to_string(row);
    study_case.input_error = control_character_problem("the case name", *code);
    return study_case;
  }
  if (study_case.name.empty()) study_case.name = std::to_string(row);

  if (cells.size() != column_count_) {
    study_case.input_error = "the row has " + std::to_string(cells.size()) + " cells, the header " +
                             std::to_string(column_count_);
    return study_case;
  }
  // Collected apart from the case and moved into it only after the last cell has passed: a case
  // with an input_error carries no values. There is one value per field, in the order of fields_.
  std::vector<float> values;
  for (std::size_t k = 0; k < fields_.size(); ++k) {
    const std::string& cell = cells[field_columns_[k]];
    if (std::all_of(cell.begin(), cell.end(), [](char ch) { return ch == ' ' || ch == '\t'; })) {
      values.push_back(base_[fields_[k]]);
      continue;
    }
    // Tested before the cell is quoted in a message, so that the error text never repeats a
    // control character.
    if (const auto code = first_control_character(cell)) {
      study_case.input_error =
          control_character_problem("field " + std::to_string(fields_[k]) + ": the cell", *code);
      return study_case;
    }
    const std::string problem = "field " + std::to_string(fields_[k]) + ": '" + cell + "' ";
    if (!is_whole_number_text(cell)) {
      study_case.input_error = problem + "is not a number";
      return study_case;
    }
    const std::optional<float> value = read_back_number(cell);
    if (!value) {
      study_case.input_error = problem + "is beyond the single-precision range";
      return study_case;
    }
    values.push_back(*value);
  }
  study_case.values = std::move(values);
  return study_case;
}

std::optional<StudyCase> CsvCases::next() {
  std::optional<std::vector<std::string>> cells = records_.next();
  if (!cells) return std::nullopt;
  // Rows count from 1 after the header, by records and not by lines: a skipped blank line or a
  // line end inside a quoted cell does not move the number.
  return case_of(std::move(*cells), ++rows_read_);
}

}  // namespace heatbal
