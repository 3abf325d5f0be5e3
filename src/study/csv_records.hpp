#pragma once
// The records of a CSV text read from a stream a line at a time, by libcsv, so that each record
// is there as soon as its line is (a study can read its cases from a pipe as they come), and a
// case file of any length holds one line and the records it completes. Fields separated
// by commas, quoted fields that may hold commas, quotes (doubled) and line ends, blanks and tabs
// around an unquoted field dropped, lines without fields skipped, the last line's end optional.

#include <csv.h>

#include <cstddef>
#include <deque>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace heatbal {

// The stream could not be read, or the parser ran out of memory.
class CsvReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CsvRecords {
 public:
  explicit CsvRecords(std::istream& input);
  ~CsvRecords();
  CsvRecords(const CsvRecords&) = delete;
  CsvRecords& operator=(const CsvRecords&) = delete;

  // The next record's fields, or nothing after the last. A UTF-8 byte order mark before the
  // first field is dropped.
  std::optional<std::vector<std::string>> next();

 private:
  static void on_field(void* text, std::size_t size, void* self);
  static void on_record(int terminator, void* self);
  // Parses the next line of the stream; false when nothing is left.
  bool read_line();

  std::istream& input_;
  csv_parser parser_{};
  std::string line_;
  std::vector<std::string> fields_;  // of the record being read
  std::deque<std::vector<std::string>> records_;
  bool first_record_ = true;
  bool finished_ = false;
};

}  // namespace heatbal
