/*
 * Finds the fields whose text goes on like a number after the read-back has stopped. Screen file
 * bytes are first parsed and drawn, with the editor's messages, on a console that takes no keys;
 * then each field's text is taken from that console, tested, and kept without its outer blanks
 * when the test holds.
 */
#include "form/stopped_numbers.hpp"

#include <stdexcept>

#include "console/key_source.hpp"
#include "form/form_operations.hpp"
#include "form/read_back_text.hpp"
#include "form/screen_file.hpp"

namespace heatbal {

namespace {

bool is_blank(char ch) {
  return ch == ' ' || ch == '\t';
}

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

// A console for showing a form without a terminal: nothing waits for a key.
class NoKeys : public KeySource {
 public:
  std::string next_key(const ScreenGrid& /*shown*/, bool wait) override {
    if (wait) throw std::logic_error("a key was awaited while looking at a form");
    return {};
  }
  void short_pause(const ScreenGrid& /*shown*/) override {}
};

std::string trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

}  // namespace

bool number_stops_early(std::string_view field_text) {
  // In "480,000" the number ends before the comma, which gives true; in "1450 psia" the blank is
  // skipped and the p gives false.
  std::size_t next = read_back_span(field_text).end;
  while (next < field_text.size() && is_blank(field_text[next])) ++next;
  if (next == field_text.size()) return false;
  const char ch = field_text[next];
  if (is_digit(ch) || ch == '.' || ch == ',' || ch == '\'' || ch == '_') return true;
  // The cast is needed where char is signed: a byte such as 0xC2 would be negative there and pass
  // for ASCII.
  if (static_cast<unsigned char>(ch) < 0x80) return false;
  while (next < field_text.size() && static_cast<unsigned char>(field_text[next]) >= 0x80) ++next;
  // The whole run of non-ASCII bytes is skipped, as one character may take several in UTF-8.
  return next < field_text.size() && is_digit(field_text[next]);
}

std::vector<StoppedNumber> stopped_numbers(const Console& console, const ScreenForm& form) {
  std::vector<StoppedNumber> stopped;
  for (int field = 1; field <= form.field_count; ++field) {
    const std::string text = read_back_field_text(console, form, field);
    if (number_stops_early(text)) stopped.push_back({field, trimmed(text)});
  }
  return stopped;
}

std::vector<StoppedNumber> stopped_numbers(std::string_view screen_file_bytes) {
  NoKeys keys;
  Console console(keys);
  ScreenForm form;
  show_loaded_form(console, parse_screen_form(screen_file_bytes), form);
  // Drawn after the form, so that a field they cover is read as covered.
  show_editor_messages(console);
  return stopped_numbers(console, form);
}

}  // namespace heatbal
