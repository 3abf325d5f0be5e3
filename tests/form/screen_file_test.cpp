/*
 * Follows a screen file from its bytes to a form on the console. read_screen_file_bytes fetches a
 * bounded amount, split_screen_lines cuts it into lines as they will stand on the screen,
 * parse_screen_form enters the colons in the field table, and load_screen_file shows the result.
 * The early tests call the parsing functions on plain strings; the later ones go through real
 * files and a FormScreen. Refusals are RunTimeErrors, and their operation number tells which step
 * failed.
 */
#include "form/screen_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "form_screen.hpp"
#include "heatbal/run_time_error.hpp"
#include "support/form_checks.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using form_test::FormScreen;
using Lines = std::vector<std::string>;

// A line of 80 columns whose last column holds a colon.
std::string colon_at80(int line) {
  // "Row 7" has 5 characters, so 74 dots follow and the colon lands in column 80.
  std::string text = "Row " + std::to_string(line);
  return text + std::string(79 - text.size(), '.') + ":";
}

// A field's position as one value, so that whole field tables can be compared at once and a
// mismatch prints as (3,7).
struct FieldAt {
  int row;
  int col;
  bool operator==(const FieldAt&) const = default;
  friend void PrintTo(const FieldAt& at, std::ostream* os) {
    *os << "(" << at.row << "," << at.col << ")";
  }
};

// The form's arrays are used from index 1, and slots beyond field_count are left out.
std::vector<FieldAt> fields_of(const ScreenForm& form) {
  std::vector<FieldAt> fields;
  for (int k = 1; k <= form.field_count; ++k)
    fields.push_back({form.field_row[k], form.field_col[k]});
  return fields;
}

// Runs `action` and returns the run-time error it raises.
template <typename Action>
RunTimeError error_of(Action action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error;
  }
  // FAIL would return without a value, which only a void function allows. ADD_FAILURE goes on, so
  // an error must still be returned; its module is not form, so expect_error rejects it as well.
  ADD_FAILURE() << "no run-time error raised";
  return RunTimeError("", {Module::driver, 0});
}

// The operation is checked beside the text because it names the step that refused the input, and a
// right message from the wrong step must not pass.
void expect_error(const RunTimeError& error, const std::string& message, std::uint16_t op) {
  EXPECT_EQ(std::string(error.what()), message);
  EXPECT_EQ(error.site().module, Module::form);
  EXPECT_EQ(error.site().operation, op);
}

TEST(ScreenFileLines, LineEndsOfEveryKindGiveTheSameForm) {
  const Lines expected{"Temperature, F :  1000", "", "  Flow: 480000  Drop: 60"};
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    // The doubled line end makes an empty second line, which must keep its row: the Flow line's
    // fields belong to row 3.
    const std::string bytes =
        std::string("Temperature, F :  1000") + end + end + "  Flow: 480000  Drop: 60" + end;
    EXPECT_EQ(split_screen_lines(bytes), expected);
    const ScreenForm form = parse_screen_form(bytes);
    EXPECT_EQ(form.line_count, 3);
    EXPECT_EQ(fields_of(form), (std::vector<FieldAt>{{1, 16}, {3, 7}, {3, 21}}));
  }
}

// Only CR followed by LF counts as one line end. In "\n\r" the LF ends A and the CR ends an empty
// line; in "\r\r\n" the first CR ends B and the pair ends an empty line.
TEST(ScreenFileLines, EachLoneCarriageReturnOrLineFeedEndsALine) {
  EXPECT_EQ(split_screen_lines("A\n\rB\r\r\nC"), (Lines{"A", "", "B", "", "C"}));
}

// A line end closes a line and does not start one, so "A" and "A\r\n" are the same. A line end
// alone still gives one empty line, whereas no data at all is an error.
TEST(ScreenFileLines, LineEndAtTheEndOpensNoFurtherLine) {
  EXPECT_EQ(split_screen_lines("A\r\n"), (Lines{"A"}));
  EXPECT_EQ(split_screen_lines("A"), (Lines{"A"}));
  EXPECT_EQ(split_screen_lines("A\r\n\r\n"), (Lines{"A", ""}));
  EXPECT_EQ(split_screen_lines("\r\n"), (Lines{""}));
}

TEST(ScreenFileLines, CtrlZEndsTheData) {
  // The literal is split after \x1a because C is a hex digit and would otherwise be taken into the
  // escape.
  EXPECT_EQ(split_screen_lines("A: 1\r\nB: 2\x1a"
                               "C: 3\r\n"),
            (Lines{"A: 1", "B: 2"}));
  // The two colons after the Ctrl-Z are not counted.
  EXPECT_EQ(parse_screen_form("A: 1\r\nB: 2\x1a: 3:\r\n").field_count, 2);
}

TEST(ScreenFileLines, NoDataAtAllIsInputPastEnd) {
  // A Ctrl-Z as the first byte hides everything after it, so the third input counts as empty too.
  for (const char* bytes : {"", "\x1a",
                            "\x1a"
                            "A: 1\r\n"}) {
    expect_error(error_of([&] { split_screen_lines(bytes); }), MSG_INPUT_PAST_END,
                 FORM_OP_READ_LINE);
  }
}

// Tab stops stand 8 columns apart, at 9, 17 and so on. In the first line A lands in column 9 and
// the colon in 10, and the second tab fills 11 to 16, so the 5 stands in 17. After seven
// characters a tab is worth one blank.
TEST(ScreenFileLines, TabsBecomeBlanksToTheNextTabStop) {
  EXPECT_EQ(split_screen_lines("\tA:\t5\r\nab\tc\r\n1234567\t8"),
            (Lines{"        A:      5", "ab      c", "1234567 8"}));
  // The colon's column is where it stands on the screen.
  const ScreenForm form = parse_screen_form("\tA:\t5");
  EXPECT_EQ(fields_of(form), (std::vector<FieldAt>{{1, 10}}));
}

TEST(ScreenFileLines, OtherControlCharactersShowAsBlanks) {
  // Built from single characters because a plain literal would end at the NUL byte.
  const std::string bytes{'\x01', 'A', '\x7f', ':', '\0', '5', '\x1b', '\x08'};
  EXPECT_EQ(split_screen_lines(bytes), (Lines{" A : 5  "}));
  EXPECT_EQ(fields_of(parse_screen_form(bytes)), (std::vector<FieldAt>{{1, 4}}));
}

TEST(ScreenFileLines, TwentyFourLinesFitAndAFurtherLineIsRefused) {
  std::string full;
  for (int i = 0; i < MAX_LINES; ++i) full += "L\r\n";
  EXPECT_EQ(parse_screen_form(full).line_count, MAX_LINES);
  EXPECT_EQ(parse_screen_form(full.substr(0, full.size() - 2)).line_count, MAX_LINES);

  // Even an empty 25th line is refused, as the first of these inputs shows.
  for (const std::string& bytes : {full + "\r\n", full + "L", full + "L\r\n"}) {
    expect_error(error_of([&] { split_screen_lines(bytes); }), MSG_TOO_MANY_LINES,
                 FORM_OP_LINE_TABLE);
  }
  // The other checks compare against the constant itself, so this one pins its wording.
  EXPECT_EQ(std::string(MSG_TOO_MANY_LINES), "Screen file has more than 24 lines");
}

TEST(ScreenFileFields, AHundredColonsFitAndOneMoreIsRefused) {
  const std::string hundred = std::string(50, ':') + "\r\n" + std::string(50, ':');
  const ScreenForm form = parse_screen_form(hundred);
  EXPECT_EQ(form.field_count, MAX_FIELDS);
  EXPECT_EQ(fields_of(form).back(), (FieldAt{2, 50}));

  // The added colon stands in column 51 of row 2 and is field 101.
  expect_error(error_of([&] { parse_screen_form(hundred + ":"); }), MSG_TOO_MANY_FIELDS,
               FORM_OP_FIELD_TABLE);
  EXPECT_EQ(std::string(MSG_TOO_MANY_FIELDS), "Screen file has more than 100 fields");
}

TEST(ScreenFileFields, EveryColonIsAFieldInReadingOrder) {
  const ScreenForm form =
      parse_screen_form("  Title without a field\r\n\r\n   Flow, lb/h: 1  Drop, psi: 2\r\n:\r\n");
  EXPECT_EQ(form.line_count, 4);
  EXPECT_EQ(form.form_lines[1], "  Title without a field");
  EXPECT_EQ(form.form_lines[2], "");
  EXPECT_EQ(form.form_lines[3], "   Flow, lb/h: 1  Drop, psi: 2");
  // Leading blanks count for the column; the left field of a row comes first.
  EXPECT_EQ(fields_of(form), (std::vector<FieldAt>{{3, 14}, {3, 28}, {4, 1}}));
  // The numbers 1 and 2 in the text are not parsed here; the values stay zero until a read-back.
  for (int k = 1; k <= form.field_count; ++k) EXPECT_EQ(form.field_value[k], 0.0f);
}

TEST(ScreenFileLines, ALineWiderThanTheScreenIsRefusedNamingIt) {
  struct Case {
    const char* name;
    std::string bytes;
    int line;  // 0: accepted
  };
  const std::string eighty(80, 'x');
  // Width is measured after tabs are expanded. With 79 characters before it a tab fills just
  // column 80 and the line fits; after 72 characters it fills 73 to 80, so a following y would
  // stand in column 81.
  const Case cases[] = {
      {"eighty columns fit", eighty + "\r\nB: 1", 0},
      {"eighty-one columns", "A: 1\r\n" + eighty + ":9\r\n", 2},
      {"a tab from column 80", std::string(79, 'x') + "\t", 0},
      {"text after a tab to column 80", std::string(72, 'x') + "\ty", 1},
      {"a tab to column 80", std::string(72, 'x') + "\t", 0},
      {"control characters take a column each", std::string(80, '\x01') + "\x02", 1},
      {"the last line without a line end", "A\r\nB\r\n" + eighty + "y", 3},
      {"a huge line", std::string(40000, 'x') + ":", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Accepted input must skip error_of, which reports a failure when nothing is thrown.
    if (c.line == 0) {
      EXPECT_NO_THROW(split_screen_lines(c.bytes));
      continue;
    }
    const RunTimeError error = error_of([&] { split_screen_lines(c.bytes); });
    expect_error(error, line_too_long_message(c.line), FORM_OP_LINE_WIDTH);
    EXPECT_EQ(error.report_line(), "Screen file line " + std::to_string(c.line) +
                                       " is longer than 80 columns in module FORM     at "
                                       "address 0003:0006");
  }
}

TEST(ScreenFileLoad, ShowsTheLinesOnTheirRowsAfterClearing) {
  FormScreen s;
  // This text is four characters longer than the form's first line, so its end would show on row 1
  // if the screen were not cleared.
  s.console.write_text("old text on the title screen", false);
  s.form.field_value[1] = 7.0f;
  s.load("  Pressure, psia :  1450\r\n\r\nDrop: 60\r\n");
  // Three form rows and 22 empty ones make up the 25 rows, each closed by a line feed.
  EXPECT_EQ(s.console.screen().text(),
            "  Pressure, psia :  1450\n\nDrop: 60\n" + std::string(22, '\n'));
  EXPECT_EQ(s.console.cursor_row(), 4);
  EXPECT_EQ(s.form.line_count, 3);
  EXPECT_EQ(fields_of(s.form), (std::vector<FieldAt>{{1, 18}, {3, 5}}));
  EXPECT_EQ(s.form.field_value[1], 7.0f);  // only the read-back writes values
}

// The colon's column has to be counted after expansion: the tab moves A to column 9, the control
// character takes column 10, and the colon stands in 11.
TEST(ScreenFileLoad, TabsAndControlCharactersStandWhereTheFieldTableSays) {
  FormScreen s;
  s.load("\tA\x01:\t5\r\n");
  EXPECT_EQ(s.row(1), "        A :     5");
  EXPECT_EQ(s.at(1, s.form.field_col[1]), ':');
}

TEST(ScreenFileLoad, MissingFileIsFileNotFound) {
  FormScreen s;
  // temp_path only builds a name and creates nothing, so there is no file to open.
  expect_error(
      error_of([&] { load_screen_file(s.console, s.form, form_test::temp_path("missing")); }),
      MSG_FILE_NOT_FOUND, FORM_OP_OPEN_FILE);
  expect_error(error_of([&] { load_screen_file(s.console, s.form, ""); }), MSG_FILE_NOT_FOUND,
               FORM_OP_OPEN_FILE);
}

// A directory exists, so it gets the message for an unreadable file, not the one for a missing
// file, under the same operation.
TEST(ScreenFileLoad, DirectoryCannotBeRead) {
  FormScreen s;
  const std::string dir = form_test::temp_path("dir");
  std::filesystem::create_directories(dir);
  expect_error(error_of([&] { load_screen_file(s.console, s.form, dir); }),
               MSG_SCREEN_FILE_UNREADABLE, FORM_OP_OPEN_FILE);
}

TEST(ScreenFileRead, StopsAtTheCtrlZOrAtTheLimitAndReadsRegularFilesOnly) {
  const testing_support::TempDirectory dir;
  const std::string huge = (dir.path() / "huge.scr").string();
  {
    std::ofstream out(huge, std::ios::binary);
    // Seeking to the last byte and writing just that one gives the full length without filling the
    // disk.
    out.seekp((std::streamoff{1} << 30) - 1);  // a sparse file of 1 GiB
    out.put('x');
  }
  EXPECT_EQ(read_screen_file_bytes(huge).size(), SCREEN_FILE_READ_LIMIT);
  EXPECT_EQ(SCREEN_FILE_READ_LIMIT, 64u * 1024u);

  const std::string tail(200000, 'y');
  // The Ctrl-Z itself is kept in the result, and the 200000 bytes after it are dropped.
  const std::string with_end = dir.write_file("end.scr", "A: 1\r\n\x1a" + tail).string();
  EXPECT_EQ(read_screen_file_bytes(with_end), "A: 1\r\n\x1a");

  // A pipe without a writer could block the reader for good, and /dev/zero has no end, so both
  // must be refused by their file type and not by trying to read them.
  const std::string fifo = (dir.path() / "fifo.scr").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {fifo, std::string("/dev/zero"), dir.path().string()}) {
    SCOPED_TRACE(name);
    expect_error(error_of([&] { read_screen_file_bytes(name); }), MSG_SCREEN_FILE_UNREADABLE,
                 FORM_OP_OPEN_FILE);
  }
}

// The title is gone although the load fails, so the screen is cleared even for a file that gives
// no lines.
TEST(ScreenFileLoad, EmptyFileIsInputPastEndOnAClearedScreen) {
  FormScreen s;
  s.console.write_text("title", false);
  expect_error(error_of([&] { s.load(""); }), MSG_INPUT_PAST_END, FORM_OP_READ_LINE);
  EXPECT_EQ(s.row(1), "");
}

// The 25th line refuses the file as a whole: none of the 24 lines before it is shown or kept.
TEST(ScreenFileLoad, RefusedFileLeavesTheFormEmpty) {
  FormScreen s;
  std::string bytes;
  for (int i = 0; i < MAX_LINES + 1; ++i) bytes += "Value: 1\r\n";
  expect_error(error_of([&] { s.load(bytes); }), MSG_TOO_MANY_LINES, FORM_OP_LINE_TABLE);
  EXPECT_EQ(s.form.line_count, 0);
  EXPECT_EQ(s.form.field_count, 0);
  EXPECT_EQ(s.row(1), "");
}

// The load's invariant: after a load every field's position on the screen holds its colon, so
// that each field reads the text the user sees after it, or the load was refused.
TEST(ScreenFileLoad, EveryFieldsPositionHoldsItsColonOrTheLoadIsRefused) {
  const std::string sample = testing_support::read_whole_file(HEATBAL_SOURCE_DIR "/hb.scr");
  std::string twenty_four;
  for (int line = 1; line <= MAX_LINES; ++line) {
    twenty_four += "Line " + std::to_string(line) + ": " + std::to_string(line) + "\r\n";
  }
  std::string full_width;  // 24 lines of 80 columns, a colon in each last column
  // Writing column 80 and then ending the line must move down one row, not two, or the rows below
  // would no longer match the field table.
  for (int line = 1; line <= MAX_LINES; ++line) full_width += colon_at80(line) + "\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* refusal;  // nullptr: loaded
  };
  // The NUL case passes its length, 7, because the literal would otherwise stop at the fourth
  // byte. Nine tabs put a colon in column 73. In the last case the tab fills column 80 and pushes
  // the colon to 81.
  const Case cases[] = {
      {"the sample plant", sample, nullptr},
      {"24 lines with a line end after the last", twenty_four, nullptr},
      {"24 lines without it", twenty_four.substr(0, twenty_four.size() - 2), nullptr},
      {"24 lines of 80 columns", full_width, nullptr},
      {"a colon in column 80 of row 24", std::string(23, '\n') + std::string(79, '.') + ":",
       nullptr},
      {"tabs before colons", "\tA:\t1\tB:\r\n\t\t\t\t\t\t\t\t\t:", nullptr},
      {"control characters and NUL bytes", std::string("\x01\x02:\0:\x7f:", 7), nullptr},
      {"CR-only line ends", "A: 1\rB: 2\r\rC: 3", nullptr},
      {"a Ctrl-Z before a 25th line", twenty_four + "\x1a" + "Line 25: 25\r\n", nullptr},
      {"a hundred fields", std::string(50, ':') + "\r\n" + std::string(50, ':'), nullptr},
      {"25 lines", twenty_four + "Line 25: 25", MSG_TOO_MANY_LINES},
      {"an 81-column line", "A: 1\r\n" + std::string(80, '.') + ":\r\n", "81"},
      {"a tab past column 80", std::string(79, '.') + "\t:", "81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormScreen s;
    // The refusal text only marks the case as refused and is not compared with the error's
    // message.
    if (c.refusal != nullptr) {
      EXPECT_THROW(s.load(c.bytes), RunTimeError);
      EXPECT_EQ(s.form.field_count, 0);
      continue;
    }
    ASSERT_NO_THROW(s.load(c.bytes));
    // Without fields the colon check below would pass with nothing tested.
    ASSERT_GT(s.form.field_count, 0);
    // Fields count from 1, so 0 means that no field is off its colon.
    EXPECT_EQ(checks::first_field_off_its_colon(s.console.screen(), s.form), 0)
        << s.console.screen().text();
    // The first line stays on row 1: nothing scrolled.
    EXPECT_EQ(s.row(1),
              s.form.form_lines[1].substr(0, s.form.form_lines[1].find_last_not_of(' ') + 1));
  }
}

}  // namespace
}  // namespace heatbal
