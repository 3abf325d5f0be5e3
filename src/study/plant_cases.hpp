#pragma once
// The cases of a plant file's study: sweeps of dotted keys (heater.3.ttd=2:6:5) and case files
// whose columns name keys. Values are doubles, as the plant file holds them.

#include <cmath>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "study/case_source.hpp"
#include "study/csv_records.hpp"

namespace heatbal {

// A case's key value that leaves the key as the file (and --set) has it: an empty cell.
inline bool keeps_file_value(double value) {
  return std::isnan(value);
}

// Key `key` takes `count` values from `from` to `to`, both included.
struct PlantSweepRange {
  std::string key;
  double from = 0;
  double to = 0;
  std::int64_t count = 0;

  // Value i (0 to count - 1): from + i * (to - from) / (count - 1), the last exactly `to`.
  double value(std::int64_t i) const;
};

// "KEY=FROM:TO:COUNT": KEY a dotted key (letters, digits and _ joined by dots, starting with a
// letter), FROM and TO finite numbers, COUNT a whole number of at least 2.
std::variant<PlantSweepRange, std::string> parse_plant_sweep_range(std::string_view text);

// What is wrong with the sweeps as a study, if anything: a key swept twice, too many cases.
std::optional<std::string> plant_sweep_problem(const std::vector<PlantSweepRange>& ranges);

// The cases of one sweep, or of the grid of two (the first key varying slowest), named by
// their number from 1.
class PlantSweepCases : public CaseSource {
 public:
  explicit PlantSweepCases(std::vector<PlantSweepRange> ranges);
  std::optional<StudyCase> next() override;
  std::optional<std::int64_t> case_count() const override { return case_count_; }
  StudyCase case_at(std::int64_t index) const;
  std::vector<std::string> keys() const;

 private:
  std::vector<PlantSweepRange> ranges_;
  std::int64_t case_count_ = 1;
  std::int64_t next_index_ = 0;
};

// A case file of a plant study: the header names `case` (optional) and keys; a row's cell is a
// number for its key, or empty to keep the file's value. A cell that is not a number makes
// the row a case with its input error.
class PlantCsvCases : public CaseSource {
 public:
  // Throws CaseFileError (study/csv_cases.hpp) for a header without keys, a repeated column or
  // a column that is no dotted key; CsvReadError when the stream cannot be read.
  explicit PlantCsvCases(std::istream& input);
  const std::vector<std::string>& keys() const { return keys_; }
  std::optional<StudyCase> next() override;

 private:
  CsvRecords records_;
  std::size_t column_count_ = 0;
  std::optional<std::size_t> name_column_;
  std::vector<std::size_t> key_columns_;
  std::vector<std::string> keys_;
  std::int64_t rows_read_ = 0;
};

// A cell's number: a finite decimal number, with an optional leading + or -.
std::optional<double> plant_cell_number(std::string_view text);

}  // namespace heatbal
