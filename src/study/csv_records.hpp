#pragma once
// The records of a CSV text read from a stream a line at a time, by libcsv, so that each record
// is there as soon as its line is (a study can read its cases from a pipe as they come), and a
// case file of any length holds one line and the records it completes. Fields separated
// by commas, quoted fields that may hold commas, quotes (doubled) and line ends, blanks and tabs
// around an unquoted field dropped, lines without fields skipped, the last line's end optional.
// A line, or a record, longer than MAX_CSV_ROW_BYTES is an error: the memory a case file takes
// stays bounded whatever it holds (a file without line ends, /dev/zero, an unclosed quote).

#include <csv.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace heatbal {

// Far above any real row: a row of a thousand cells of a thousand bytes each.
inline constexpr std::size_t MAX_CSV_ROW_BYTES = std::size_t{1} << 20;

// The stream could not be read, a row is longer than the limit, or the parser ran out of
// memory.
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

  // The next record can most likely be had without waiting for the stream: it is parsed
  // already, a line of it has been read, or the stream holds characters.
  bool ready() const;

 private:
  static void on_field(void* text, std::size_t size, void* self);
  static void on_record(int terminator, void* self);
  // Parses the next line of the stream; false when nothing is left.
  bool read_line();
  // Reads the next line into line_, its line end included unless the text ends without one.
  void take_line();
  // Takes the next characters of the stream into pending_: those it holds, or else one it
  // waits for; false at the end of the stream.
  bool refill();
  // The bytes the record being read holds so far.
  std::size_t record_bytes() const;

  std::istream& input_;
  csv_parser parser_{};
  std::string line_;
  std::string pending_;  // read from the stream; from pending_start_ on not yet in a line
  std::size_t pending_start_ = 0;
  std::vector<std::string> fields_;  // of the record being read
  std::deque<std::vector<std::string>> records_;
  std::int64_t line_number_ = 0;
  bool first_record_ = true;
  bool finished_ = false;
};

}  // namespace heatbal
