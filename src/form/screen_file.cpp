#include "form/screen_file.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "heatbal/run_time_error.hpp"

namespace heatbal {
namespace {

[[noreturn]] void fail(const char* message, std::uint16_t operation) {
  throw RunTimeError(message, ErrorSite{Module::form, operation});
}

bool is_hidden_control(char ch) {
  const auto code = static_cast<unsigned char>(ch);
  return code < 32 || code == 127;
}

// Appends one character of the file to a line as it will stand on the screen.
void append_shown(std::string& line, char ch) {
  if (ch == '\t') {
    do {
      line.push_back(' ');
    } while (line.size() % TAB_WIDTH != 0);
  } else {
    line.push_back(is_hidden_control(ch) ? ' ' : ch);
  }
}

// Field positions are 16-bit; a colon further right than that is off the screen all the same.
std::int16_t position_16(std::size_t position) {
  constexpr auto largest = static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max());
  return static_cast<std::int16_t>(std::min(position, largest));
}

}  // namespace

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
      continue;
    }
    if (ch == '\r' && pos < data.size() && data[pos] == '\n') ++pos;
    lines.push_back(std::move(line));
    line.clear();
    if (lines.size() > static_cast<std::size_t>(MAX_LINES)) {
      fail(MSG_TOO_MANY_LINES, FORM_OP_LINE_TABLE);
    }
  }
  // A last line without a line end is a line like any other.
  if (data.back() != '\r' && data.back() != '\n') lines.push_back(std::move(line));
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
      if (form.field_count == MAX_FIELDS) fail(MSG_TOO_MANY_FIELDS, FORM_OP_FIELD_TABLE);
      ++form.field_count;
      form.field_row[form.field_count] = static_cast<std::int16_t>(line_number);
      form.field_col[form.field_count] = position_16(p + 1);
    }
  }
  form.line_count = static_cast<std::int16_t>(lines.size());
  return form;
}

std::string read_screen_file_bytes(const std::string& file_name) {
  std::error_code status_error;
  const auto status = std::filesystem::status(file_name, status_error);
  if (status.type() == std::filesystem::file_type::not_found || file_name.empty()) {
    fail(MSG_FILE_NOT_FOUND, FORM_OP_OPEN_FILE);
  }
  if (status_error || std::filesystem::is_directory(status)) {
    fail(MSG_SCREEN_FILE_UNREADABLE, FORM_OP_OPEN_FILE);
  }
  std::ifstream file(file_name, std::ios::binary);
  if (!file) fail(MSG_SCREEN_FILE_UNREADABLE, FORM_OP_OPEN_FILE);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) fail(MSG_SCREEN_FILE_UNREADABLE, FORM_OP_READ_LINE);
  return std::move(bytes).str();
}

}  // namespace heatbal
