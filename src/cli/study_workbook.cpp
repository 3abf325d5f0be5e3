/*
 * Writes a study's rows to a worksheet with libxlsxwriter and delivers the finished workbook to
 * the output path. The constructor checks that path, starts the workbook in a temporary file and
 * writes the header; take adds a sheet row per case. finish closes the workbook, reads the
 * temporary file back and writes its bytes to the output, so it must come after the last take.
 */
#include "cli/study_workbook.hpp"

#include <unistd.h>
#include <xlsxwriter.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/escaped_text.hpp"
#include "render/file_writer.hpp"
#include "study/row_format.hpp"

namespace heatbal {

namespace {

// Names stand in sheet row 0 and units in row 1, so the first case goes to row 2.
constexpr lxw_row_t HEADER_ROWS = 2;
constexpr double NAME_COLUMN_WIDTH = 12;
constexpr double VALUE_COLUMN_WIDTH = 16;
constexpr double ERROR_COLUMN_WIDTH = 60;

std::string shown(const std::string& path) {
  return escape_control_characters(path);
}

// A temporary file of the system's temporary folder, made and closed: libxlsxwriter writes the
// workbook there.
std::string new_temporary_file() {
  // An empty TMPDIR counts as unset. mkstemp replaces the X's inside `name` itself, and a failure
  // gives an empty name, which the constructor takes as no workbook.
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                     "/heatbal-workbook-XXXXXX";
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) return {};
  close(descriptor);
  return name;
}

}  // namespace

// Owns the library's workbook and the temporary file. `sheet` and `header` belong to the workbook
// and are freed when it is closed, so they must not be used after that.
struct WorkbookRowSink::Book {
  std::string temporary;
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* sheet = nullptr;
  lxw_format* header = nullptr;

  ~Book() {
    // Closing is what writes the file, so it comes before the removal; the other order would leave
    // a new file behind.
    if (workbook != nullptr) workbook_close(workbook);
    if (!temporary.empty()) std::remove(temporary.c_str());
  }
};

WorkbookRowSink::WorkbookRowSink(std::string out, const StudyPlan& plan)
    : out_(std::move(out)), plan_(plan), book_(std::make_unique<Book>()) {
  try {
    render::check_file_writable(out_);
  } catch (const render::FileWriteError& error) {
    throw WorkbookError(error.what());
  }
  book_->temporary = new_temporary_file();
  lxw_workbook_options options{};
  // The library then keeps only the current row in memory, however long the study is.
  options.constant_memory = LXW_TRUE;
  if (!book_->temporary.empty()) {
    book_->workbook = workbook_new_opt(book_->temporary.c_str(), &options);
  }
  if (book_->workbook != nullptr) book_->sheet = workbook_add_worksheet(book_->workbook, "study");
  if (book_->sheet == nullptr) {
    // book_ is already built, so this throw still runs its destructor, which removes the temporary
    // file.
    throw WorkbookError(shown(out_) + ": the workbook cannot be started");
  }
  book_->header = workbook_add_format(book_->workbook);
  format_set_bold(book_->header);

  const std::vector<std::string> names = study_column_names(plan_);
  const std::vector<std::string> units = study_column_units(plan_);
  // The rows of a workbook of constant memory are written one after the other.
  for (std::size_t c = 0; c < names.size(); ++c) {
    const auto column = static_cast<lxw_col_t>(c);
    const double width = c == 0                  ? NAME_COLUMN_WIDTH
                         : c + 1 == names.size() ? ERROR_COLUMN_WIDTH
                                                 : VALUE_COLUMN_WIDTH;
    worksheet_set_column(book_->sheet, column, column, width, nullptr);
    worksheet_write_string(book_->sheet, 0, column, names[c].c_str(), book_->header);
  }
  for (std::size_t c = 0; c < units.size(); ++c) {
    if (units[c].empty()) continue;
    worksheet_write_string(book_->sheet, 1, static_cast<lxw_col_t>(c), units[c].c_str(),
                           book_->header);
  }
  worksheet_freeze_panes(book_->sheet, HEADER_ROWS, 0);
}

// Defined here because destroying the unique_ptr needs the complete Book type.
WorkbookRowSink::~WorkbookRowSink() = default;

const std::string& WorkbookRowSink::temporary_file() const {
  return book_->temporary;
}

// The number the CSV's text names. A float (every number of the fits, every field value) goes
// in as exactly that float, which the library's 16 significant digits always hold; IF97's
// results are the doubles their texts name.
double WorkbookRowSink::cell_number(const std::string& text, bool single) {
  const char* const end = text.data() + text.size();
  if (single) {
    // Read as a float, "0.1" goes into the cell as about 0.10000000149, the value the float really
    // holds; read as a double it would be a different number.
    float value = 0;
    std::from_chars(text.data(), end, value);
    return value;
  }
  double value = 0;
  std::from_chars(text.data(), end, value);
  return value;
}

void WorkbookRowSink::take(StudyRow&& row) {
  // Tested before the row is counted, so exactly MAX_WORKBOOK_CASES rows are accepted and the next
  // one throws.
  if (rows_ == MAX_WORKBOOK_CASES) {
    throw RowOutputError("a workbook holds at most " + std::to_string(MAX_WORKBOOK_CASES) +
                         " cases");
  }
  const auto sheet_row = static_cast<lxw_row_t>(HEADER_ROWS + rows_);
  ++rows_;
  const std::vector<StudyCell> cells = study_row_cells(row, plan_);
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const StudyCell& cell = cells[c];
    const auto column = static_cast<lxw_col_t>(c);
    switch (cell.kind) {
      // Nothing is written, but the column index still moves on, so later cells stay under their
      // headers.
      case StudyCell::Kind::empty:
        break;
      case StudyCell::Kind::text:
        worksheet_write_string(book_->sheet, sheet_row, column,
                               escape_control_characters(cell.text).c_str(), nullptr);
        break;
      case StudyCell::Kind::value: {
        // Truth values are picked out first, since cell_number can read no number from them.
        if (cell.text == "true" || cell.text == "false") {
          worksheet_write_boolean(book_->sheet, sheet_row, column, cell.text == "true", nullptr);
          break;
        }
        // Columns 1 to fields.size() hold the field values. With two fields under IF97, columns 1
        // and 2 are read as floats and column 3 onward as doubles.
        const bool single = plan_.steam == SteamModel::fits || (c >= 1 && c <= plan_.fields.size());
        worksheet_write_number(book_->sheet, sheet_row, column, cell_number(cell.text, single),
                               nullptr);
        break;
      }
    }
  }
}

void WorkbookRowSink::finish() {
  const lxw_error closed = workbook_close(book_->workbook);
  // workbook_close frees the workbook even when it reports an error, so the pointer is cleared
  // before any throw; otherwise ~Book would close it a second time.
  book_->workbook = nullptr;
  if (closed != LXW_NO_ERROR) {
    throw WorkbookError(shown(out_) + ": the workbook cannot be written: " + lxw_strerror(closed));
  }
  std::ifstream made(book_->temporary, std::ios::binary);
  std::ostringstream bytes;
  bytes << made.rdbuf();
  if (!made) throw WorkbookError(shown(out_) + ": the workbook cannot be written");
  try {
    render::write_file_atomically(out_, bytes.str());
  } catch (const render::FileWriteError& error) {
    throw WorkbookError(error.what());
  }
}

}  // namespace heatbal
