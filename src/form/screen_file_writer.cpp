#include "form/screen_file_writer.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "console/console.hpp"
#include "console/key_source.hpp"
#include "files/whole_file_write.hpp"
#include "form/field_position.hpp"
#include "form/form_operations.hpp"
#include "form/read_back_text.hpp"
#include "form/screen_file.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal {

namespace {

// A line of the file as bytes, with the line end that follows it ("\r\n", "\n", "\r" or none).
struct FileLine {
  std::string content;
  std::string line_end;
};

// The file cut into its lines as the form reads them, and what follows the data: the Ctrl-Z and
// everything after it. Joining them gives the bytes back.
struct FileLines {
  std::vector<FileLine> lines;
  std::string after_data;
};

FileLines split_file_lines(std::string_view bytes) {
  FileLines file;
  const std::size_t data_end = std::min(bytes.find(SCREEN_FILE_END), bytes.size());
  file.after_data = std::string(bytes.substr(data_end));
  const std::string_view data = bytes.substr(0, data_end);
  std::size_t start = 0;
  while (start < data.size()) {
    const std::size_t end = std::min(data.find_first_of("\r\n", start), data.size());
    FileLine line{std::string(data.substr(start, end - start)), {}};
    std::size_t next = end;
    if (next < data.size()) {
      next += data.compare(next, 2, "\r\n") == 0 ? 2 : 1;
      line.line_end = std::string(data.substr(end, next - end));
    }
    file.lines.push_back(std::move(line));
    start = next;
  }
  return file;
}

std::string joined(const FileLines& file) {
  std::string bytes;
  for (const FileLine& line : file.lines) bytes += line.content + line.line_end;
  return bytes + file.after_data;
}

// A line as the screen shows it (tabs expanded, control characters blank, as the form loads it)
// and, for every column, the byte that put its character there.
struct ShownLine {
  std::string text;
  std::vector<std::size_t> byte_at;  // byte_at[i] for text[i]
};

ShownLine shown_line(std::string_view content) {
  ShownLine shown;
  for (std::size_t byte = 0; byte < content.size(); ++byte) {
    const char ch = content[byte];
    const auto code = static_cast<unsigned char>(ch);
    if (ch == '\t') {
      do {
        shown.text.push_back(' ');
        shown.byte_at.push_back(byte);
      } while (shown.text.size() % TAB_WIDTH != 0);
    } else {
      shown.text.push_back(code < 32 || code == 127 ? ' ' : ch);
      shown.byte_at.push_back(byte);
    }
  }
  return shown;
}

// The screen text a field's read-back takes, from the column right of the colon at `colon`
// (0-based in the shown line) through column 79, blanks beyond the line's end.
constexpr std::size_t READ_BACK_END = LAST_FIELD_COL;  // one past the last 0-based column read

std::string read_back_window(const std::string& shown, std::size_t colon) {
  const std::size_t begin = colon + 1;
  if (begin >= READ_BACK_END) return {};
  std::string window(READ_BACK_END - begin, ' ');
  if (begin < shown.size()) {
    const std::size_t shown_part = std::min(window.size(), shown.size() - begin);
    window.replace(0, shown_part, shown, begin, shown_part);
  }
  return window;
}

// The 0-based position of the n-th colon (n from 1) of a shown line.
std::size_t nth_colon(const std::string& shown, int n) {
  std::size_t position = std::string::npos;
  for (int k = 0; k < n; ++k) position = shown.find(':', position + 1);
  return position;
}

bool same_bits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// A console that is only written and read: the editor's messages are written over the loaded
// form as the read-back sees them, and no key is ever asked for.
class NoKeys : public KeySource {
 public:
  std::string next_key(const ScreenGrid& /*shown*/, bool wait) override {
    if (wait) throw std::logic_error("a screen file rewrite waited for a key");
    return {};
  }
  void short_pause(const ScreenGrid& /*shown*/) override {}
};

// True when the screen text the field's read-back takes is its own line's text, so that
// changing the line changes what the field reads.
bool reads_its_own_line(const Console& console, const ScreenForm& form, const FileLines& file,
                        int field) {
  const int row = form.field_row[field];
  if (row < 1 || row > SCREEN_ROWS || row > static_cast<int>(file.lines.size())) return false;
  const std::string shown = shown_line(file.lines[row - 1].content).text;
  const std::string window = read_back_window(shown, form.field_col[field] - 1);
  for (std::size_t i = 0; i < window.size(); ++i) {
    const int col = value_col(form, field) + static_cast<int>(i);
    if (console.read_screen_char(row, col) != static_cast<unsigned char>(window[i])) return false;
  }
  return true;
}

// The shortest text of the value, as error messages show it.
std::string value_text(float value) {
  return read_back_texts(value).front();
}

// Puts the value into the n-th field of the line, where its number stands.
std::optional<ScreenFileWriteError> write_field_value(FileLine& line, int nth_on_line, int field,
                                                      float value) {
  const ShownLine shown = shown_line(line.content);
  const std::size_t colon = nth_colon(shown.text, nth_on_line);
  const std::size_t window_begin = colon + 1;
  const std::string window = read_back_window(shown.text, colon);
  const ReadBackSpan span = read_back_span(window);

  // The bytes that the new text replaces (none when the scan took no character).
  std::size_t first_byte = line.content.size();
  std::size_t end_byte = line.content.size();
  if (span.end > span.begin) {
    first_byte = shown.byte_at[window_begin + span.begin];
    end_byte = shown.byte_at[window_begin + span.end - 1] + 1;
  } else if (window_begin + span.begin < shown.text.size()) {
    first_byte = end_byte = shown.byte_at[window_begin + span.begin];
  }
  const std::string before = line.content.substr(0, first_byte);
  const std::string after = line.content.substr(end_byte);
  const std::size_t text_col = shown_line(before).text.size();

  const std::vector<std::string> texts = read_back_texts(value);
  for (const std::string& text : texts) {
    if (text_col + text.size() > READ_BACK_END) continue;
    std::string content = before + text + after;
    const std::optional<float> read =
        read_back_number(read_back_window(shown_line(content).text, colon));
    if (read && same_bits(*read, value)) {
      line.content = std::move(content);
      return std::nullopt;
    }
  }
  if (text_col + texts.front().size() > READ_BACK_END) {
    return ScreenFileWriteError{field, "the value " + texts.front() + " cannot end by column 79"};
  }
  return ScreenFileWriteError{
      field, "no text of the value " + texts.front() + " reads back there (the text after it)"};
}

}  // namespace

std::string ScreenFileWriteError::message() const {
  if (field == 0) return reason;
  return "field " + std::to_string(field) + ": " + reason;
}

ScreenFileRewrite rewrite_screen_file(std::string_view bytes, const ScreenForm& form,
                                      std::span<const float> field_value) {
  const FileLines original = split_file_lines(bytes);
  FileLines file = original;

  NoKeys keys;
  Console console(keys);
  ScreenForm shown_form;
  show_loaded_form(console, parse_screen_form(bytes), shown_form);
  show_editor_messages(console);

  // Fields in file order, so that a line's earlier fields are written before its later ones.
  int nth_on_line = 0;
  for (int field = 1; field <= form.field_count; ++field) {
    nth_on_line =
        field > 1 && form.field_row[field] == form.field_row[field - 1] ? nth_on_line + 1 : 1;
    const float value = field_value[field];
    if (same_bits(value, form.field_value[field])) continue;
    if (!reads_its_own_line(console, form, original, field)) {
      return ScreenFileWriteError{
          field,
          "its screen text is not its line's text (the editor's messages on rows 23 and 24 "
          "cover it, or a line wider than the screen moves it)"};
    }
    FileLine& line = file.lines[form.field_row[field] - 1];
    if (auto error = write_field_value(line, nth_on_line, field, value)) return *error;
    // A form refuses a line wider than the screen, so a longer value must not make one.
    try {
      split_screen_lines(line.content);
    } catch (const RunTimeError&) {
      return ScreenFileWriteError{
          field, "it would make line " + std::to_string(form.field_row[field]) + " longer than " +
                     std::to_string(MAX_LINE_COLUMNS) + " columns"};
    }
  }

  std::string rewritten = joined(file);
  ScreenForm reread;
  try {
    reread = read_screen_form(rewritten);
  } catch (const RunTimeError& error) {
    return ScreenFileWriteError{0, error.report_line()};
  }
  for (int field = 1; field <= form.field_count; ++field) {
    if (!same_bits(reread.field_value[field], field_value[field])) {
      return ScreenFileWriteError{
          field, "it would read back as " + value_text(reread.field_value[field]) + " instead of " +
                     value_text(field_value[field]) + " (a longer text before it on its line)"};
    }
  }
  return rewritten;
}

ScreenForm form_as_written(std::string_view bytes) {
  NoKeys keys;
  Console console(keys);
  ScreenForm form;
  show_loaded_form(console, parse_screen_form(bytes), form);
  // A field whose read-back overflows keeps the value it had before.
  for (int field = 1; field <= form.field_count; ++field) {
    form.field_value[field] = std::numeric_limits<float>::quiet_NaN();
  }
  try {
    read_back_at_once(console, form);
  } catch (const RunTimeError& error) {
    if (error.site().module != Module::form || error.site().operation != FORM_OP_READ_BACK) throw;
  }
  return form;
}

std::optional<std::string> save_screen_file(const std::string& path, std::string_view bytes,
                                            const ScreenForm& form,
                                            std::span<const float> field_value) {
  const ScreenFileRewrite rewrite = rewrite_screen_file(bytes, form, field_value);
  if (const auto* error = std::get_if<ScreenFileWriteError>(&rewrite)) return error->message();
  return write_file_whole(path, std::get<std::string>(rewrite));
}

}  // namespace heatbal
