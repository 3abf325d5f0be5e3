#pragma once
// The screen file's format: how its bytes become form lines, and where its fields stand.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "heatbal/screen_form.hpp"

namespace heatbal {

// Operation codes of the form module's run-time errors (the offset of the error address).
inline constexpr std::uint16_t FORM_OP_OPEN_FILE = 1;    // "File not found", unreadable file
inline constexpr std::uint16_t FORM_OP_READ_LINE = 2;    // "Input past end of file", read fault
inline constexpr std::uint16_t FORM_OP_LINE_TABLE = 3;   // more lines than the line table holds
inline constexpr std::uint16_t FORM_OP_FIELD_TABLE = 4;  // more colons than the field table holds
inline constexpr std::uint16_t FORM_OP_LINE_WIDTH = 6;   // a line wider than the screen

inline constexpr const char* MSG_SCREEN_FILE_UNREADABLE = "Screen file cannot be read";
inline constexpr const char* MSG_TOO_MANY_LINES = "Screen file has more than 24 lines";
inline constexpr const char* MSG_TOO_MANY_FIELDS = "Screen file has more than 100 fields";

inline constexpr char SCREEN_FILE_END = 26;  // Ctrl-Z ends the data
inline constexpr int TAB_WIDTH = 8;          // tab stops at columns 9, 17, 25, ...
// The widest line a form can show: the screen's width.
inline constexpr int MAX_LINE_COLUMNS = 80;
// Reading a screen file stops after this many bytes: far more than any form holds (24 lines of
// 80 columns and their line ends), so that no file can make the program read for ever.
inline constexpr std::size_t SCREEN_FILE_READ_LIMIT = 64 * 1024;

// "Screen file line 7 is longer than 80 columns".
std::string line_too_long_message(int line);

// Splits a screen file's bytes into form lines. The data ends at the first Ctrl-Z or at the end
// of the bytes. "\r\n" is one line end, and so is each other lone "\r" or "\n"; a line end at the
// very end of the data opens no further line. A tab becomes blanks up to the next tab stop and
// every other control character (0-31, 127) a blank, so that each character of a line stands in
// exactly one screen column and nothing written moves the cursor.
// Raises "Input past end of file" when there is no data at all, and refuses more than MAX_LINES
// lines and a line that takes more than MAX_LINE_COLUMNS screen columns (naming the line).
std::vector<std::string> split_screen_lines(std::string_view bytes);

// The form lines and the field table (one field per colon, row = line number, col = position in
// the line) of a screen file's bytes; the field values are left zero. Raises the errors of
// split_screen_lines, and refuses more than MAX_FIELDS colons.
ScreenForm parse_screen_form(std::string_view bytes);

// The bytes of the named file, up to its first Ctrl-Z or SCREEN_FILE_READ_LIMIT bytes. Only a
// regular file is read: it is opened without waiting, so a FIFO, a device or a directory is
// refused at once. Raises "File not found" for a missing file and MSG_SCREEN_FILE_UNREADABLE
// for one that exists but is no regular file or cannot be read (no permission, a read fault).
// With ScreenFileExtent::whole_file the bytes after the Ctrl-Z are read as well (up to the same
// limit): a file written back keeps them.
enum class ScreenFileExtent { data, whole_file };
std::string read_screen_file_bytes(const std::string& file_name,
                                   ScreenFileExtent extent = ScreenFileExtent::data);

}  // namespace heatbal
