#include "form/screen_file_writer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <variant>

#include "form_screen.hpp"
#include "heatbal/plant_fields.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

using form_test::colon_at;

const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

using FieldValues = std::array<float, MAX_FIELDS + 1>;

// The file's values with some fields changed.
FieldValues with_values(const ScreenForm& form,
                        std::initializer_list<std::pair<int, float>> changes) {
  FieldValues values = form.field_value;
  for (const auto& [field, value] : changes) values[field] = value;
  return values;
}

// The rewritten file, or the test fails with the error.
std::string rewritten(const std::string& bytes,
                      std::initializer_list<std::pair<int, float>> changes) {
  const ScreenForm form = read_screen_form(bytes);
  const ScreenFileRewrite rewrite = rewrite_screen_file(bytes, form, with_values(form, changes));
  if (const auto* error = std::get_if<ScreenFileWriteError>(&rewrite)) {
    ADD_FAILURE() << error->message();
    return {};
  }
  return std::get<std::string>(rewrite);
}

ScreenFileWriteError write_error(const std::string& bytes,
                                 std::initializer_list<std::pair<int, float>> changes) {
  const ScreenForm form = read_screen_form(bytes);
  const ScreenFileRewrite rewrite = rewrite_screen_file(bytes, form, with_values(form, changes));
  if (const auto* error = std::get_if<ScreenFileWriteError>(&rewrite)) return *error;
  ADD_FAILURE() << "the file was rewritten: " << std::get<std::string>(rewrite);
  return {};
}

struct LineEndCase {
  const char* name;
  std::string original;
  std::string expected;
};

void PrintTo(const LineEndCase& c, std::ostream* os) {
  *os << c.name;
}

class RewriteKeepsTheFile : public testing::TestWithParam<LineEndCase> {};

TEST_P(RewriteKeepsTheFile, OnlyTheChangedNumbersDiffer) {
  const LineEndCase& c = GetParam();
  const std::string result = rewritten(c.original, {{1, 1050}, {3, 0.5f}});
  EXPECT_EQ(result, c.expected);
  const ScreenForm reread = read_screen_form(result);
  EXPECT_EQ(reread.field_value[1], 1050.0f);
  EXPECT_EQ(reread.field_value[2], 60.0f);
  EXPECT_EQ(reread.field_value[3], 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, RewriteKeepsTheFile,
    testing::Values(
        LineEndCase{"CrLf", "Temperature, F ..:  1000 F\r\nDrop ..: 60 psi\r\nEff:\t.88\r\n",
                    "Temperature, F ..:  1050 F\r\nDrop ..: 60 psi\r\nEff:\t.5\r\n"},
        LineEndCase{"Lf", "Temperature, F ..:  1000 F\nDrop ..: 60 psi\nEff:\t.88",
                    "Temperature, F ..:  1050 F\nDrop ..: 60 psi\nEff:\t.5"},
        LineEndCase{"LoneCr", "Temperature, F ..:  1000 F\rDrop ..: 60 psi\rEff:\t.88\r",
                    "Temperature, F ..:  1050 F\rDrop ..: 60 psi\rEff:\t.5\r"},
        LineEndCase{"CtrlZAndWhatFollowsIt",
                    "Temperature, F ..:  1000 F\r\nDrop ..: 60 psi\r\nEff:\t.88\r\n\x1a:9 junk",
                    "Temperature, F ..:  1050 F\r\nDrop ..: 60 psi\r\nEff:\t.5\r\n\x1a:9 junk"}),
    [](const testing::TestParamInfo<LineEndCase>& param_info) { return param_info.param.name; });

TEST(RewriteScreenFile, TheSamplePlantRoundTripsWithItsLabelsAndLineEnds) {
  const std::string bytes = testing_support::read_whole_file(SAMPLE_PLANT);
  const std::string result = rewritten(bytes, {{HEATER_1_PRESSURE, 420},
                                               {MAIN_STEAM_FLOW, 475000},
                                               {BOILER_EFFICIENCY, 0.875f},
                                               {CONDENSER_PRESSURE, 2}});
  std::string expected = bytes;
  const auto replace = [&expected](const std::string& from, const std::string& to) {
    expected.replace(expected.find(from), from.size(), to);
  };
  replace(":  380\r\n", ":  420\r\n");
  replace(":  480000\r\n", ":  475E3\r\n");
  replace(":  .88\r\n", ":  .875\r\n");
  replace(":  1.5\r\n", ":  2\r\n");
  EXPECT_EQ(result, expected);

  const ScreenForm reread = read_screen_form(result);
  EXPECT_EQ(reread.field_value[HEATER_1_PRESSURE], 420.0f);
  EXPECT_EQ(reread.field_value[MAIN_STEAM_FLOW], 475000.0f);
  EXPECT_EQ(reread.field_value[BOILER_EFFICIENCY], 0.875f);
  EXPECT_EQ(reread.field_value[CONDENSER_PRESSURE], 2.0f);
}

TEST(RewriteScreenFile, UnchangedValuesLeaveTheFileAsItIs) {
  // Also a value written differently from its shortest text (1000.0, 1 2) stays as written.
  const std::string bytes = "A: 1000.0\r\nB: 1 2 units\r\nC: -0\r\n";
  EXPECT_EQ(rewritten(bytes, {}), bytes);
  // -0 and 0 differ in their bits: the field is rewritten.
  EXPECT_EQ(rewritten(bytes, {{3, 0.0f}}), "A: 1000.0\r\nB: 1 2 units\r\nC: 0\r\n");
}

TEST(RewriteScreenFile, ReplacesTheNumberAsTheReadBackTookIt) {
  struct Case {
    const char* line;
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {"A: 1 2 units", 7, "A: 7 units"},       // blanks inside the number go with it
      {"A: -1.5 E+1 psia", 20, "A: 20 psia"},  // the exponent across a blank too
      {"A:   none", 5, "A:   5none"},          // no digits: the text goes where the scan stopped
      {"A:", 5, "A:5"},                        // nothing after the colon
      {"A:    ", 5, "A:    5"},                // blanks only: at the line's end
      {"A: - x", 3, "A: 3 x"},                 // a sign alone is the number's text
      {"A: 1.5.3", 2, "A: 2E0.3"},             // "2" would read 2.3 with the ".3" after it
      {"A: 12E3E4", 7, "A: 7E0E4"},            // "7" would take the exponent after it
      {"A: 2 Eff. 3", 5, "A: 5 Eff. 3"},       // a label's E after the number stays
      {"A:\t42\tpsia", 8, "A:\t8\tpsia"},      // tabs around the number stay
      {"A: 5  B: 6", 1234.5f, "A: 1234.5  B: 6"},  // a longer number moves the next field
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rewritten(std::string(c.line) + "\r\n", {{1, c.value}}),
              std::string(c.expected) + "\r\n")
        << c.line;
  }
}

TEST(RewriteScreenFile, TwoFieldsOnALineAreBothWritten) {
  EXPECT_EQ(rewritten("Flow: 480000  Drop: 60\r\n", {{1, 500000}, {2, 65.5f}}),
            "Flow: 5E5  Drop: 65.5\r\n");
}

TEST(RewriteScreenFile, AValueThatCannotEndByColumn79IsAnErrorNamingTheField) {
  // The colon in column 74: the value starts in column 75, so five characters fit.
  const std::string bytes = "A: 1\r\n" + colon_at(74, "1") + "\r\n";
  EXPECT_EQ(rewritten(bytes, {{2, 12345}}), "A: 1\r\n" + colon_at(74, "12345") + "\r\n");
  const ScreenFileWriteError error = write_error(bytes, {{1, 2}, {2, 123456.5f}});
  EXPECT_EQ(error.field, 2);
  EXPECT_EQ(error.message(), "field 2: the value 123456.5 cannot end by column 79");
}

TEST(RewriteScreenFile, AFieldPushedPastColumn79IsAnErrorNamingIt) {
  // Field 2's number ends in column 79; a longer field 1 before it on the line pushes it out
  // of the screen: the line would be wider than a form may be.
  const std::string line = "A: 1" + std::string(73, ' ') + "B:1";
  ASSERT_EQ(line.size(), 80u);
  const ScreenFileWriteError error = write_error(line + "\r\n", {{1, 1.25f}});
  EXPECT_EQ(error.field, 1);
  EXPECT_EQ(error.message(), "field 1: it would make line 1 longer than 80 columns");
}

TEST(RewriteScreenFile, AFieldUnderTheEditorsMessagesCannotBeWritten) {
  // Line 23 lies under the editor's first message, which covers columns 1 to 42.
  std::string bytes;
  for (int line = 1; line <= 22; ++line) {
    bytes += 'L';
    bytes += std::to_string(line);
    bytes += ": 1\r\n";
  }
  bytes += "Under the message: 5\r\n";
  const ScreenFileWriteError error = write_error(bytes, {{23, 6}});
  EXPECT_EQ(error.field, 23);
  EXPECT_NE(error.reason.find("editor's messages"), std::string::npos) << error.reason;
  // A field of line 23 right of the message reads its own text, and is written.
  std::string right_of_message = bytes;
  right_of_message.replace(right_of_message.find("Under the message: 5"), 20, colon_at(50, " 5"));
  EXPECT_NE(rewritten(right_of_message, {{23, 6}}).find(colon_at(50, " 6")), std::string::npos);
}

TEST(FormAsWritten, IsTheFormAsReadWithNaNWhereATextOverflows) {
  const std::string bytes = testing_support::read_whole_file(SAMPLE_PLANT);
  const ScreenForm as_read = read_screen_form(bytes);
  const ScreenForm as_written = form_as_written(bytes);
  EXPECT_EQ(as_written.field_count, as_read.field_count);
  for (int field = 1; field <= as_read.field_count; ++field) {
    EXPECT_EQ(as_written.field_value[field], as_read.field_value[field]) << "field " << field;
  }

  const ScreenForm overflowing = form_as_written("A: 1E39\r\nB: 2\r\n");
  EXPECT_TRUE(std::isnan(overflowing.field_value[1]));
  EXPECT_EQ(overflowing.field_value[2], 2.0f);
  // The mended value replaces the text that overflowed.
  EXPECT_EQ(std::get<std::string>(rewrite_screen_file("A: 1E39\r\nB: 2\r\n", overflowing,
                                                      with_values(overflowing, {{1, 5}}))),
            "A: 5\r\nB: 2\r\n");
}

TEST(SaveScreenFile, WritesTheFileOrNothing) {
  const testing_support::TempDirectory scratch;
  const std::string bytes = "A: 1\r\n" + colon_at(74, "1") + "\r\n";
  const ScreenForm form = read_screen_form(bytes);
  const std::string out = (scratch.path() / "out.scr").string();

  EXPECT_EQ(save_screen_file(out, bytes, form, with_values(form, {{2, 1234567}})),
            "field 2: the value 1234567 cannot end by column 79");
  EXPECT_FALSE(std::filesystem::exists(out));

  EXPECT_EQ(save_screen_file(out, bytes, form, with_values(form, {{1, 3}})), std::nullopt);
  EXPECT_EQ(scratch.read_file("out.scr"), "A: 3\r\n" + colon_at(74, "1") + "\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file is left beside it
}

}  // namespace
}  // namespace heatbal
