/*
 * Turns a screen file into a form in two independent steps: one reads a bounded number of bytes
 * from a regular file, the other splits bytes into screen lines and records a field for each
 * colon. Fields are located in the expanded lines, not in the raw bytes, so their columns are
 * screen columns even after a tab. Refusals leave as a RunTimeError with the form module and an
 * operation code, and no partial form is returned.
 */
#include "form/screen_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>

#include "heatbal/run_time_error.hpp"

namespace heatbal {
namespace {

[[noreturn]] void fail(const std::string& message, std::uint16_t operation) {
  throw RunTimeError(message, ErrorSite{Module::form, operation});
}

bool is_hidden_control(char ch) {
  // Where char is signed, a byte above 127 would be negative and count as below 32, so it would be
  // blanked without this cast.
  const auto code = static_cast<unsigned char>(ch);
  return code < 32 || code == 127;
}

// Appends one character of the file to a line as it will stand on the screen.
void append_shown(std::string& line, char ch) {
  if (ch == '\t') {
    // A tab gives at least one blank: from length 3 it adds 5, and from length 8, already on a
    // stop, it adds 8.
    do {
      line.push_back(' ');
    } while (line.size() % TAB_WIDTH != 0);
  } else {
    line.push_back(is_hidden_control(ch) ? ' ' : ch);
  }
}

// Field positions are 16-bit; lines are at most 80 columns, so every position fits.
std::int16_t position_16(std::size_t position) {
  constexpr auto largest = static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max());
  return static_cast<std::int16_t>(std::min(position, largest));
}

// Closes the file descriptor on every way out.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  ~OpenFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  // A copy would close the same descriptor a second time.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace

std::string line_too_long_message(int line) {
  return "Screen file line " + std::to_string(line) + " is longer than " +
         std::to_string(MAX_LINE_COLUMNS) + " columns";
}

std::vector<std::string> split_screen_lines(std::string_view bytes) {
  const std::string_view data = bytes.substr(0, bytes.find(SCREEN_FILE_END));
  if (data.empty()) fail(MSG_INPUT_PAST_END, FORM_OP_READ_LINE);

  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < data.size()) {
    const char ch = data[pos++];
    if (ch != '\r' && ch != '\n') {
      append_shown(line, ch);
      // Testing after each character stops an endless line early; a line of exactly 80 columns
      // passes.
      if (line.size() > static_cast<std::size_t>(MAX_LINE_COLUMNS)) {
        fail(line_too_long_message(static_cast<int>(lines.size()) + 1), FORM_OP_LINE_WIDTH);
      }
      continue;
    }
    if (ch == '\r' && pos < data.size() && data[pos] == '\n') ++pos;
    lines.push_back(std::move(line));
    // A moved-from string has an unspecified value, so it is emptied before the next line.
    line.clear();
    if (lines.size() > static_cast<std::size_t>(MAX_LINES)) {
      fail(MSG_TOO_MANY_LINES, FORM_OP_LINE_TABLE);
    }
  }
  // A last line without a line end is a line like any other.
  if (data.back() != '\r' && data.back() != '\n') lines.push_back(std::move(line));
  // The unterminated last line is added after the loop's own check and may be the one too many.
  if (lines.size() > static_cast<std::size_t>(MAX_LINES)) {
    fail(MSG_TOO_MANY_LINES, FORM_OP_LINE_TABLE);
  }
  return lines;
}

ScreenForm parse_screen_form(std::string_view bytes) {
  const std::vector<std::string> lines = split_screen_lines(bytes);
  ScreenForm form;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line_number = static_cast<int>(i) + 1;
    form.form_lines[line_number] = lines[i];
    for (auto p = lines[i].find(':'); p != std::string::npos; p = lines[i].find(':', p + 1)) {
      // Tested before the count grows, so the 1-based index below stays within MAX_FIELDS.
      if (form.field_count == MAX_FIELDS) fail(MSG_TOO_MANY_FIELDS, FORM_OP_FIELD_TABLE);
      ++form.field_count;
      form.field_row[form.field_count] = static_cast<std::int16_t>(line_number);
      // p counts from 0, so p + 1 is the colon's own column: in "Flow:" p is 4 and the column 5.
      form.field_col[form.field_count] = position_16(p + 1);
    }
  }
  form.line_count = static_cast<std::int16_t>(lines.size());
  return form;
}

std::string read_screen_file_bytes(const std::string& file_name, ScreenFileExtent extent) {
  if (file_name.empty()) fail(MSG_FILE_NOT_FOUND, FORM_OP_OPEN_FILE);
  // Opening without waiting: a FIFO without a writer would otherwise block the open itself.
  const OpenFile file(::open(file_name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.descriptor() < 0) {
    fail(errno == ENOENT ? MSG_FILE_NOT_FOUND : MSG_SCREEN_FILE_UNREADABLE, FORM_OP_OPEN_FILE);
  }
  struct stat status {};
  // The check uses the open descriptor, not the name, so it concerns the very file that is read
  // below.
  if (::fstat(file.descriptor(), &status) != 0 || !S_ISREG(status.st_mode)) {
    fail(MSG_SCREEN_FILE_UNREADABLE, FORM_OP_OPEN_FILE);
  }
  std::string bytes;
  std::array<char, 4096> chunk{};
  while (bytes.size() < SCREEN_FILE_READ_LIMIT) {
    // Shortens the last read so that the total never passes the limit.
    const std::size_t wanted = std::min(chunk.size(), SCREEN_FILE_READ_LIMIT - bytes.size());
    const ssize_t got = ::read(file.descriptor(), chunk.data(), wanted);
    // A signal interrupted the read before any byte arrived, so it is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(MSG_SCREEN_FILE_UNREADABLE, FORM_OP_READ_LINE);
    if (got == 0) break;
    const std::string_view piece(chunk.data(), static_cast<std::size_t>(got));
    const std::size_t end =
        extent == ScreenFileExtent::data ? piece.find(SCREEN_FILE_END) : std::string_view::npos;
    bytes.append(piece.substr(0, end));
    // The data ends at the Ctrl-Z; nothing after it is read.
    if (end != std::string_view::npos) {
      // The append left the Ctrl-Z out; it is put back so the result still marks where the data
      // ends.
      bytes.push_back(SCREEN_FILE_END);
      break;
    }
  }
  return bytes;
}

}  // namespace heatbal
