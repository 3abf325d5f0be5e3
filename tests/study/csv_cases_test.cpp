/*
 * Pins down how a CSV case list becomes study cases. Tests that expect readable input send text
 * through all_cases, which calls next() until it yields nothing, then compare name, values and
 * input_error. Problems come out in three ways: an unusable header throws CaseFileError from the
 * constructor, a malformed row becomes a case that carries a message, and an over-long row throws
 * CsvReadError from next().
 */
#include "study/csv_cases.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace heatbal {
namespace {

// Each field from 1 to 20 gets ten times its number, so a value kept from the base shows which
// field it came from: field 13 gives 130.
FieldValues base_values() {
  FieldValues base{};
  for (int k = 1; k <= 20; ++k) base[k] = static_cast<float>(k) * 10;
  return base;
}

std::vector<StudyCase> all_cases(const std::string& text, std::vector<int>* fields = nullptr) {
  std::istringstream in(text);
  CsvCases cases(in, base_values(), 20);
  // The constructor has already read the header, so the fields are known before the first row is
  // asked for.
  if (fields != nullptr) *fields = cases.fields();
  std::vector<StudyCase> read;
  while (auto next = cases.next()) read.push_back(std::move(*next));
  return read;
}

TEST(CsvCases, TheHeaderNamesTheColumnsInAnyOrder) {
  std::vector<int> fields;
  // Blanks around the name case do not count, and that column adds nothing to fields. Values
  // follow the header's order, so 1 belongs to field 13 and 2 to field 11.
  const auto cases = all_cases("13, case ,11\n1,first,2\n", &fields);
  EXPECT_EQ(fields, (std::vector<int>{13, 11}));
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(cases[0].name, "first");
  EXPECT_EQ(cases[0].values, (std::vector<float>{1, 2}));
}

TEST(CsvCases, EmptyCellsKeepTheBaseValueAndUnnamedCasesTheirRowNumber) {
  // A quoted empty cell and a cell of blanks both count as empty: the last row keeps 110 for field
  // 11 and takes 7 for field 13. Its name is 3 because the skipped empty line is not counted.
  const auto cases = all_cases("case,11,13\r\n,1,\r\nnamed,,\"\"\r\n\r\n,  ,7\r\n");
  ASSERT_EQ(cases.size(), 3u);  // the empty line is no row
  EXPECT_EQ(cases[0].name, "1");
  EXPECT_EQ(cases[0].values, (std::vector<float>{1, 130}));
  EXPECT_EQ(cases[1].name, "named");
  EXPECT_EQ(cases[1].values, (std::vector<float>{110, 130}));
  EXPECT_EQ(cases[2].name, "3");
  EXPECT_EQ(cases[2].values, (std::vector<float>{110, 7}));
}

TEST(CsvCases, CellsAreReadAsTheEditorReadsANumber) {
  // The header is field 1 alone. Blanks inside a number are dropped (1 2 is 12) and D marks an
  // exponent like E (1D2 is 100). 16777217 is 2^24 + 1, which a float cannot hold, so it becomes
  // 16777216.
  const auto cases = all_cases("1\n.5\n-1.5E+1\n1 2\n1D2\n0.1\n16777217\n");
  std::vector<float> values;
  for (const StudyCase& c : cases) values.push_back(c.values.at(0));
  EXPECT_EQ(values, (std::vector<float>{.5f, -15, 12, 100, 0.1f, 16777216}));
}

TEST(CsvCases, AMalformedRowIsACaseWithItsProblem) {
  const auto cases = all_cases(
      "case,11\n"
      "a,1\n"
      "b,abc\n"
      "c,650 psia\n"
      "d,1E39\n"
      "e,1,2\n"
      "f\n"
      "g,-\n"
      "h,2\n");
  ASSERT_EQ(cases.size(), 8u);
  const char* problems[] = {"",
                            "field 11: 'abc' is not a number",
                            "field 11: '650 psia' is not a number",
                            "field 11: '1E39' is beyond the single-precision range",
                            "the row has 3 cells, the header 2",
                            "the row has 1 cells, the header 2",
                            "field 11: '-' is not a number",
                            ""};
  for (std::size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(cases[k].input_error, problems[k]) << k;
    EXPECT_EQ(cases[k].name, std::string(1, static_cast<char>('a' + k)));
    // A case has either values or a problem. Its name survives a bad cell or a wrong cell count,
    // and reading goes on to the next row.
    EXPECT_EQ(cases[k].values.empty(), !cases[k].input_error.empty()) << k;
  }
}

TEST(CsvCases, QuotedCellsAndAByteOrderMark) {
  // The byte order mark is a literal of its own because the c of case is a hex digit and would be
  // drawn into the escape \xBF.
  const auto cases = all_cases(
      "\xEF\xBB\xBF"
      "case,11\n\"one, \"\"two\"\"\",\"3\"\n");
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(cases[0].name, "one, \"two\"");
  EXPECT_EQ(cases[0].values, (std::vector<float>{3}));
}

TEST(CsvCases, ReadsALongFileRowByRow) {
  std::string text = "case,11\n";
  for (int row = 1; row <= 20000; ++row) {
    text += "case number " + std::to_string(row) + "," + std::to_string(row) + "\n";
  }
  const auto cases = all_cases(text);
  ASSERT_EQ(cases.size(), 20000u);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    // ASSERT stops at the first wrong row instead of reporting thousands.
    ASSERT_EQ(cases[k].name, "case number " + std::to_string(k + 1));
    ASSERT_EQ(cases[k].values.at(0), static_cast<float>(k + 1));
  }
}

TEST(CsvCases, AHeaderThatMakesNoStudyIsRefused) {
  // With 20 fields, 0 and 21 lie just outside the range. A repeated column, an empty name after a
  // comma and a signed number are refused too.
  for (const char* text :
       {"", "\n\n", "case,pressure\n", "11,11\n", "case,case\n", "0\n", "21\n", "11,\n", "+11\n"}) {
    std::istringstream in(text);
    EXPECT_THROW(CsvCases(in, base_values(), 20), CaseFileError) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace heatbal

namespace heatbal {
namespace {

TEST(CsvCases, AControlCharacterInANameOrCellIsAnErrorOfItsRow) {
  struct Case {
    const char* row;  // after the header "case,11"
    const char* problem;
  };
  // The first row holds U+001B and U+0007, and the message names the one that comes first. U+0085
  // is written as its two UTF-8 bytes, U+009B as a bare byte.
  const Case cases[] = {
      {"\"\x1b]0;owned\x07\",380", "the case name holds the control character U+001B"},
      {"\"two\nlines\",380", "the case name holds the control character U+000A"},
      {"del\x7f,380", "the case name holds the control character U+007F"},
      {"next\xc2\x85line,380", "the case name holds the control character U+0085"},
      {"csi\x9b"
       "2J,380",
       "the case name holds the control character U+009B"},
      {"bell,38\a0", "field 11: the cell holds the control character U+0007"},
      {"\"tab\there\",380", ""},  // a tab is data
      {"caf\xc3\xa9,380", ""},    // so is any other character
  };
  for (const Case& c : cases) {
    const auto read = all_cases(std::string("case,11\n") + c.row + "\n");
    ASSERT_EQ(read.size(), 1u) << c.row;
    EXPECT_EQ(read[0].input_error, c.problem) << c.row;
    EXPECT_EQ(read[0].values.empty(), *c.problem != '\0') << c.row;
    // A name that holds one goes nowhere: the row is known by its number.
    if (std::string(c.problem).starts_with("the case name")) {
      EXPECT_EQ(read[0].name, "1") << c.row;
    }
  }
}

TEST(CsvCases, ARowLongerThanTheLimitIsAnErrorNamingItsLine) {
  const std::string long_name(MAX_CSV_ROW_BYTES + 1, 'x');
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"case,11\nfirst,1\n" + long_name + ",2\nlast,3\n", "line 3: the row is longer than 1 MiB"},
      // No line end at all (a device of zeros, a file that is one line).
      {"case,11\nfirst,1\n" + std::string(3 * MAX_CSV_ROW_BYTES, '\0'),
       "line 3: the row is longer than 1 MiB"},
      // A quote never closed, over many short lines.
      {"case,11\nfirst,1\n\"open" +
           [] {
             // Each line is far below the limit; only the open quote joins them into one row that
             // passes it.
             std::string lines;
             while (lines.size() <= MAX_CSV_ROW_BYTES) lines += "short line\n";
             return lines;
           }(),
       "the row is longer than 1 MiB"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    CsvCases source(in, base_values(), 20);
    const std::optional<StudyCase> first = source.next();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->name, "first");  // the rows before it are read
    try {
      // The failure below is reached only when next() returns without throwing.
      source.next();
      ADD_FAILURE() << "no error for a row of " << c.text.size() << " bytes";
    } catch (const CsvReadError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  // A row of just under the limit is an ordinary row.
  const auto read = all_cases("case,11\n" + std::string(MAX_CSV_ROW_BYTES - 4, 'n') + ",1\n");
  // The name and the two characters ,1 make MAX_CSV_ROW_BYTES - 2 bytes, or one more with the line
  // end.
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].values, (std::vector<float>{1}));
}

}  // namespace
}  // namespace heatbal
