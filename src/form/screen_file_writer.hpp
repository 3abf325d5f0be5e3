#pragma once
// Writing a screen file back with new field values, keeping everything else of it.
//
//   std::string bytes = read_screen_file_bytes("hb.scr");
//   ScreenForm form = read_screen_form(bytes);
//   std::array<float, MAX_FIELDS + 1> values = form.field_value;
//   values[HEATER_1_PRESSURE] = 420;
//   ScreenFileRewrite rewrite = rewrite_screen_file(bytes, form, values);
//   // std::get<std::string>(rewrite) is the new file, or std::get<ScreenFileWriteError>(rewrite)
//   // names the field that cannot be written

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "heatbal/screen_form.hpp"

namespace heatbal {

// Why a field's value cannot be written into the file.
struct ScreenFileWriteError {
  int field = 0;  // 0 when the rewritten file as a whole cannot be read
  std::string reason;

  // "field 11: <reason>" (the reason alone when no one field is to blame)
  std::string message() const;
};

using ScreenFileRewrite = std::variant<std::string, ScreenFileWriteError>;

// The screen file `bytes`, whose fields read back as `form` (read_screen_form(bytes)), with the
// values `field_value` (entry k for field k, 1..form.field_count). Only a field whose value
// differs from what the file reads (in its bits) is rewritten: the characters its read-back's
// number took are replaced by the shortest text that reads back to the new value (when they
// took none, the text goes where the scan stopped, or at the line's end when only blanks follow
// the colon). Every other byte stays: labels, units after a number, blanks, line ends, the
// Ctrl-Z and whatever follows it.
//
// The result reads back as exactly `field_value`; otherwise the first field that would not is
// named: its new text would not end by column 79, a longer text before it on its line pushed it
// past column 79, or its screen text is not the file's (covered by the editor's messages on rows
// 23 and 24, or moved by a line wider than the screen above it).
ScreenFileRewrite rewrite_screen_file(std::string_view bytes, const ScreenForm& form,
                                      std::span<const float> field_value);

// The form of the screen file `bytes` with the values its texts read as, for rewrite_screen_file:
// read_screen_form(bytes), except that a text beyond the single-precision range, which the
// editor makes the user mend, reads as NaN instead of stopping the read. No value equals NaN, so
// the mended value is always written. Throws RunTimeError for a file the form cannot hold.
ScreenForm form_as_written(std::string_view bytes);

// Writes the rewritten file to `path`, whole or not at all (files/whole_file_write.hpp). Returns
// the reason when nothing was written: the field that cannot be written ("field 11: ..."), or why
// the file could not be ("Permission denied").
std::optional<std::string> save_screen_file(const std::string& path, std::string_view bytes,
                                            const ScreenForm& form,
                                            std::span<const float> field_value);

}  // namespace heatbal
