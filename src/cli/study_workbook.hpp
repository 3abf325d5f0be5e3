#pragma once
// --format xlsx --output OUT: a study's rows as an Excel workbook, for a person's spreadsheet.
// One sheet: the column names, their units, then a row per case; the two top rows frozen. Every
// number is the one of the CSV's text, names and errors are text (escaped as on a terminal),
// `settled` is a boolean. The workbook is written to OUT whole, after the last row, or not at
// all.

#include <memory>
#include <stdexcept>
#include <string>

#include "study/row_sinks.hpp"
#include "study/study_case.hpp"

namespace heatbal {

// The workbook could not be made or written; the message names OUT.
class WorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most cases a sheet holds (Excel's rows less the two of the header).
inline constexpr std::int64_t MAX_WORKBOOK_CASES = 1'048'576 - 2;

class WorkbookRowSink : public RowSink {
 public:
  // Starts the workbook in a temporary file (the rows go there as they come, so that memory
  // does not grow with them) and checks that OUT's folder takes a new file. Throws
  // WorkbookError.
  WorkbookRowSink(std::string out, const StudyPlan& plan);
  ~WorkbookRowSink() override;
  WorkbookRowSink(const WorkbookRowSink&) = delete;
  WorkbookRowSink& operator=(const WorkbookRowSink&) = delete;

  // Throws RowOutputError beyond MAX_WORKBOOK_CASES rows.
  void take(StudyRow&& row) override;

  // Closes the workbook and writes it to OUT whole. Throws WorkbookError; OUT is then as it
  // was.
  void finish();

  // The temporary file the workbook is made in, for a stop signal to remove.
  const std::string& temporary_file() const;

 private:
  struct Book;
  static double cell_number(const std::string& text, bool single);

  std::string out_;
  StudyPlan plan_;
  std::unique_ptr<Book> book_;
  std::int64_t rows_ = 0;
};

}  // namespace heatbal
