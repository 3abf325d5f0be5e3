#pragma once
// Running the command line in the test process, and reading a study's CSV and JSON lines back.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_mode.hpp"
#include "cli/batch_options.hpp"
#include "cli/command_line.hpp"
#include "cli/study_mode.hpp"
#include "study/csv_records.hpp"

namespace heatbal::study_test {

inline const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::vector<const char*> argv_of(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"heatbal"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return argv;
}

// heatbal with these arguments, its output and messages captured.
inline CommandRun run_heatbal(const std::vector<std::string>& args) {
  const std::vector<const char*> argv = argv_of(args);
  std::ostringstream out;
  std::ostringstream err;
  const int status = run_batch(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

// A study with `input` as its standard input (for --cases -).
inline CommandRun run_study_with_input(const std::vector<std::string>& args,
                                       const std::string& input) {
  const std::vector<const char*> argv = argv_of(args);
  std::ostringstream out;
  std::ostringstream err;
  const CommandLine parsed =
      parse_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
  if (!parsed.batch) return {parsed.exit_status.value_or(EXIT_USAGE_ERROR), out.str(), err.str()};
  std::istringstream in(input);
  const int status = run_study_mode(*parsed.batch, StudyStreams{in, out, err, false, false});
  return {status, out.str(), err.str()};
}

// The records of a CSV text, read by libcsv.
inline std::vector<std::vector<std::string>> csv_records(const std::string& text) {
  std::istringstream in(text);
  CsvRecords records(in);
  std::vector<std::vector<std::string>> all;
  while (auto record = records.next()) all.push_back(std::move(*record));
  return all;
}

// A CSV text as rows of named cells (the header's names).
inline std::vector<std::map<std::string, std::string>> csv_rows(const std::string& text) {
  const std::vector<std::vector<std::string>> records = csv_records(text);
  std::vector<std::map<std::string, std::string>> rows;
  if (records.empty()) return rows;
  for (std::size_t r = 1; r < records.size(); ++r) {
    EXPECT_EQ(records[r].size(), records[0].size()) << "row " << r;
    std::map<std::string, std::string> row;
    for (std::size_t c = 0; c < records[r].size() && c < records[0].size(); ++c) {
      row[records[0][c]] = records[r][c];
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// A number's text read as the float it stands for; the test fails on a text that is not one.
inline float float_of(const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc{} && end == text.data() + text.size()) << "'" << text << "'";
  return value;
}

inline std::uint32_t bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

}  // namespace heatbal::study_test
