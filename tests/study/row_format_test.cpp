/*
 * Checks how a study's rows become output text. Rows are built by hand in calculated_row and
 * failed_row, without running a calculation, and go through the CSV, JSON lines and text formats
 * made for a StudyPlan; CSV and JSON results are parsed again and compared. The plan, not the row,
 * decides which columns exist, so the tests index cells by the plan's column order.
 * Single-precision numbers are compared by bit pattern after reading them back. Further tests
 * cover the number text, cells with no decimal value, format names and the escaping of names and
 * errors.
 */
#include "study/row_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "console/json_string.hpp"
#include "study/study_number_text.hpp"
#include "study_run.hpp"

namespace heatbal {
namespace {

using nlohmann::json;
using study_test::bits;
using study_test::csv_records;

// Gives the optimizer summary and the four heater pressures to every row, also when the plan has
// no optimizer, so a test can check that the format follows the plan. The pressures 100 to 400
// differ so that swapped columns show.
StudyRow calculated_row(std::string name, std::vector<float> values, float heat_rate) {
  StudyRow row;
  row.input.name = std::move(name);
  row.input.values = std::move(values);
  PlantModel plant;
  // Single precision steps by 1/128 here, so the shortest text 74876.09 is off by 0.00375, less
  // than half a step, and reads back to this value.
  plant.generator_output = 74876.09375f;
  plant.gross_heat_rate = heat_rate;
  plant.boiler_heat_input = 586855360.0f;
  plant.state_quality[State::Exhaust] = 0.9863935709f;
  for (int heater = 1; heater <= 4; ++heater) plant.state_pressure[heater] = 100.0f * heater;
  row.result.balance = plant;
  row.result.optimizer = OptimizerSummary{3, true};
  return row;
}

// Only name and error are set. The field values and the balance stay as constructed, and the
// formats have to turn them into blank cells or nulls.
StudyRow failed_row(std::string name, std::string error) {
  StudyRow row;
  row.input.name = std::move(name);
  row.result.error = std::move(error);
  return row;
}

TEST(StudyNumberText, IsTheShortestTextThatReadsBackToTheFloat) {
  EXPECT_EQ(study_number_text(9351.126953125f), "9351.127");
  EXPECT_EQ(study_number_text(0.01f), "0.01");
  EXPECT_EQ(study_number_text(480000.0f), "480000");
  EXPECT_EQ(study_number_text(1e20f), "1e+20");
  EXPECT_EQ(study_number_text(-0.0f), "-0");
  // The float's shortest text 7.038531e-26 read as a double rounds to the float below it: the
  // double's shortest text is written instead. These two are the only such floats.
  for (const std::uint32_t pattern : {0x15ae43fdu, 0x95ae43fdu}) {
    const float value = std::bit_cast<float>(pattern);
    const std::string text = study_number_text(value);
    EXPECT_EQ(bits(static_cast<float>(std::stod(text))), pattern) << text;
    float read = 0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    EXPECT_EQ(bits(read), pattern) << text;
  }
  // The seed is fixed: the same 20000 patterns come on each run, so a failure repeats.
  std::mt19937 random(2);
  for (int k = 0; k < 20000; ++k) {
    // Random bit patterns spread over the exponents and both signs, where random values in a range
    // would mostly miss tiny and huge numbers.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    const std::string text = study_number_text(value);
    float read = 0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    ASSERT_EQ(bits(read), bits(value)) << text;
    // Read as a double and rounded to single precision, as JSON readers do.
    ASSERT_EQ(bits(static_cast<float>(std::stod(text))), bits(value)) << text;
  }
}

TEST(CsvRowFormat, ACsvReaderGetsTheNamesAndNumbersBack) {
  // With the optimizer the columns are 0 case, 1 field_11, 2 field_9, 3 to 6 the results, 7
  // passes, 8 settled, 9 to 12 the heater pressures and 13 the error; the indexes below rest on
  // this.
  const StudyPlan plan{{11, 9}, true};
  const std::unique_ptr<RowFormat> format = csv_row_format(plan);
  std::string text = format->header();
  const char* awkward_names[] = {"plain", "a, b", "say \"hi\"", "two\nlines", " padded "};
  for (const char* name : awkward_names) {
    text += format->row_text(calculated_row(name, {380, 1.5f}, 9351.126953125f));
  }
  text +=
      format->row_text(failed_row("7", "Division by zero in module BALANCE  at address 0005:0113"));

  const auto records = csv_records(text);
  // One header, five named rows and the failed one. A line break inside a quoted name must not
  // start a new record.
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0], study_column_names(plan));
  for (std::size_t r = 1; r <= 5; ++r) {
    ASSERT_EQ(records[r].size(), records[0].size());
    EXPECT_EQ(records[r][0], awkward_names[r - 1]);
    EXPECT_EQ(records[r][1], "380");
    EXPECT_EQ(records[r][2], "1.5");
    EXPECT_EQ(bits(study_test::float_of(records[r][3])), bits(74876.09375f));
    EXPECT_EQ(bits(study_test::float_of(records[r][4])), bits(9351.126953125f));
    EXPECT_EQ(bits(study_test::float_of(records[r][6])), bits(0.9863935709f));
    EXPECT_EQ(records[r][7], "3");
    EXPECT_EQ(records[r][8], "true");
    EXPECT_EQ(records[r][12], "400");
    EXPECT_EQ(records[r][13], "");
  }
  // A failed case: its name, empty values and results, the error last.
  const std::vector<std::string> failed = records[6];
  EXPECT_EQ(failed.front(), "7");
  for (std::size_t c = 1; c + 1 < failed.size(); ++c) EXPECT_EQ(failed[c], "") << c;
  EXPECT_EQ(failed.back(), "Division by zero in module BALANCE  at address 0005:0113");
}

TEST(JsonlRowFormat, EachLineIsAJsonObjectWithTheColumnsAndTheBalance) {
  const StudyPlan plan{{11}, false};
  const std::unique_ptr<RowFormat> format =
      jsonl_row_format(plan, [](const document::BalanceDocument& balance) {
        // The format puts this text into the line as JSON, not as a string, so row["balance"]
        // below is an object.
        return json{{"gross_heat_rate", balance.classic->gross_heat_rate}}.dump();
      });
  EXPECT_EQ(format->header(), "");
  const std::string good = format->row_text(calculated_row("say \"hi\"", {380}, 9351.127f));
  const std::string bad = format->row_text(failed_row("2", "Overflow"));
  ASSERT_TRUE(good.ends_with("}\n"));
  // The only line break is the last character; another would split the object for a reader that
  // goes by lines.
  ASSERT_EQ(good.find('\n'), good.size() - 1);

  const json row = json::parse(good);
  EXPECT_EQ(row["case"], "say \"hi\"");
  EXPECT_EQ(row["field_11"], 380);
  EXPECT_EQ(bits(static_cast<float>(row["gross_heat_rate"].get<double>())), bits(9351.127f));
  EXPECT_TRUE(row["error"].is_null());
  EXPECT_EQ(bits(static_cast<float>(row["balance"]["gross_heat_rate"].get<double>())),
            bits(9351.127f));
  EXPECT_FALSE(row.contains("passes"));  // no optimizer, no optimizer keys

  const json failed = json::parse(bad);
  EXPECT_EQ(failed["case"], "2");
  EXPECT_TRUE(failed["field_11"].is_null());
  EXPECT_TRUE(failed["gross_heat_rate"].is_null());
  EXPECT_TRUE(failed["balance"].is_null());
  EXPECT_EQ(failed["error"], "Overflow");
  std::vector<std::string> keys;
  for (const auto& item : failed.items()) keys.push_back(item.key());
  std::vector<std::string> expected = study_column_names(plan);
  expected.emplace_back("balance");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(keys, expected);  // the JSON reader lists keys sorted
}

TEST(RowCells, AValueWithoutADecimalTextIsEmpty) {
  // Neither infinity nor NaN can be written as a JSON number, so both cells come out empty while
  // the generator output between them keeps its text.
  StudyRow row = calculated_row("1", {INFINITY}, NAN);
  const std::vector<StudyCell> cells = study_row_cells(row, StudyPlan{{11}, false});
  EXPECT_EQ(cells[1].kind, StudyCell::Kind::empty);
  EXPECT_EQ(cells[3].kind, StudyCell::Kind::empty);
  EXPECT_EQ(cells[2].text, "74876.09");
}

TEST(OutputFormatName, IsOneOfTheThree) {
  EXPECT_EQ(parse_output_format("csv"), OutputFormat::csv);
  EXPECT_EQ(parse_output_format("jsonl"), OutputFormat::jsonl);
  EXPECT_EQ(parse_output_format("text"), OutputFormat::text);
  EXPECT_EQ(parse_output_format("CSV"), std::nullopt);
}

}  // namespace
}  // namespace heatbal

namespace heatbal {
namespace {

TEST(RowFormats, TextFromOutsideIsEscapedForTheTerminalAndOneEscaperWritesJson) {
  const StudyPlan plan{{11}, false};
  // A row whose name and error hold what a terminal would act on (the case reader refuses
  // such names; a row built by another source may still carry them).
  const StudyRow row = failed_row("\x1b]0;title\x07", "field 11: '\x1b[2J' is not a number");
  const std::string text = text_row_format(plan)->row_text(row);
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_NE(text.find("\\x1B]0;title\\x07"), std::string::npos) << text;
  EXPECT_NE(text.find("'\\x1B[2J'"), std::string::npos) << text;

  // JSON lines escape DEL and the 8-bit controls as --json does.
  const std::string name =
      "a\x7f"
      "b\xc2\x85"
      "c\xff";
  // The name is written in pieces because a hex escape takes in the hex digits after it: \x7fb
  // would be one escape. The bytes c2 85 are UTF-8 for U+0085, and the lone ff is not valid UTF-8,
  // so it becomes U+FFFD.
  const std::string line = jsonl_row_format(plan, [](const document::BalanceDocument&) {
                             return std::string("{}");
                           })->row_text(failed_row(name, "Overflow"));
  EXPECT_NE(line.find("\"case\":" + json_string_literal(name)), std::string::npos) << line;
  EXPECT_NE(line.find("a\\u007fb\\u0085c\\ufffd"), std::string::npos) << line;

  // CSV keeps the name as data, quoted.
  const std::string csv = csv_row_format(plan)->row_text(failed_row("one, \"two\"", "Overflow"));
  EXPECT_TRUE(csv.starts_with("\"one, \"\"two\"\"\",")) << csv;
}

}  // namespace
}  // namespace heatbal
