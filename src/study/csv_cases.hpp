#pragma once
// A case file: one case per CSV row, the header naming the columns. `case` (optional) names the
// case; a field number (1 to the form's field count, 1 to 20 being the plant data) sets that
// field. An empty cell keeps the value the case starts from (the file's, after --set).

#include <istream>
#include <stdexcept>
#include <vector>

#include "study/case_source.hpp"
#include "study/csv_records.hpp"

namespace heatbal {

// The case file's header cannot be a study's: missing, an unknown or repeated column, a field
// the form does not have.
class CaseFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CsvCases : public CaseSource {
 public:
  // Reads the header row. `base` gives the values of empty cells; fields 1 to `field_count`
  // may be columns. Throws CaseFileError for a header that does not make a study and
  // CsvReadError when the stream cannot be read.
  CsvCases(std::istream& input, const FieldValues& base, int field_count);

  // The field columns, in header order: the fields the study sets.
  const std::vector<int>& fields() const { return fields_; }

  // The next row as a case. A malformed row (other than the header's number of cells, a cell
  // that is not a number or lies beyond the single-precision range) is a case with its
  // input_error set; it is named by its `case` cell where it has one.
  std::optional<StudyCase> next() override;
  bool ready() const override { return records_.ready(); }

 private:
  StudyCase case_of(std::vector<std::string> cells, std::int64_t row) const;

  CsvRecords records_;
  FieldValues base_;
  std::size_t column_count_ = 0;
  std::optional<std::size_t> name_column_;
  std::vector<std::size_t> field_columns_;  // the cell of each field, in fields_ order
  std::vector<int> fields_;
  std::int64_t rows_read_ = 0;
};

}  // namespace heatbal
