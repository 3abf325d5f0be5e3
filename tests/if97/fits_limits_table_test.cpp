// The table of the fits' limits that the user's guide shows: computed by the program, shown in
// the guide as computed, one entry per comparison.

#include "if97_cycle/fits_limits_table.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "heatbal/if97/us.hpp"
#include "if97_cycle/fits_comparison.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

constexpr const char* SECTION_HEADING = "## Limits of the fits";

// The part of a markdown document from the line `heading` to the next heading of the same or a
// higher level; empty when the document has no such line.
std::string markdown_section(const std::string& document, const std::string& heading) {
  std::size_t start =
      document.rfind(heading + "\n", 0) == 0 ? 0 : document.find("\n" + heading + "\n");
  if (start == std::string::npos) return {};
  if (start != 0) start += 1;
  const std::size_t level = heading.find(' ');
  std::size_t end = start + heading.size();
  for (;;) {
    end = document.find("\n#", end);
    if (end == std::string::npos) return document.substr(start);
    const std::size_t hashes = document.find_first_not_of('#', end + 1) - (end + 1);
    if (hashes <= level) return document.substr(start, end + 1 - start);
    end += 1;
  }
}

// The table rows (lines that start with "| ") of a markdown text, split into their cells.
std::vector<std::vector<std::string>> table_rows(const std::string& markdown) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(markdown);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("| ")) continue;
    std::vector<std::string> cells;
    std::istringstream cells_in(line.substr(2));
    for (std::string cell; std::getline(cells_in, cell, '|');) {
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      if (!cell.empty()) cells.push_back(cell);
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST(FitsLimitsTable, TheUsersGuideShowsTheTableAsTheProgramComputesIt) {
  const std::string table = fits_limits_table_markdown();
  const std::string guide = markdown_section(
      testing_support::read_whole_file(HEATBAL_SOURCE_DIR "/docs/real-steam.md"), SECTION_HEADING);
  ASSERT_FALSE(guide.empty()) << "the guide has no line '" << SECTION_HEADING << "'";
  EXPECT_NE(guide.find(table), std::string::npos)
      << "the guide's table of the fits' limits differs from the program's; it should read:\n"
      << table;
}

TEST(FitsLimitsTable, EachEntryIsTheFitsLessIF97) {
  const std::vector<std::vector<std::string>> rows = table_rows(fits_limits_table_markdown());
  // Heading and 11 pressures of the saturation table; heading and 7 isobars.
  ASSERT_EQ(rows.size(), 1u + 11u + 1u + 7u);
  const auto number = [](const std::string& cell) { return std::stod(cell); };
  for (std::size_t r = 1; r <= 11; ++r) {
    ASSERT_EQ(rows[r].size(), 4u);
    const double p = number(rows[r][0]);
    const SaturationComparison c = compare_saturation(std::vector<double>{p}).front();
    EXPECT_NEAR(number(rows[r][1]), c.temperature_difference(), 0.05) << p;
    EXPECT_NEAR(number(rows[r][2]), c.liquid_enthalpy_difference(), 0.05) << p;
    EXPECT_NEAR(number(rows[r][3]), c.vapor_enthalpy_difference(), 0.05) << p;
  }
  const std::vector<std::string>& temperatures = rows[12];
  ASSERT_EQ(temperatures.size(), 6u);
  for (std::size_t r = 13; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 6u);
    const double p = number(rows[r][0]);
    for (std::size_t column = 1; column < 6; ++column) {
      const double t = number(temperatures[column]);
      // At or below saturation there is no superheated steam to compare.
      if (t <= if97::us::saturation_temperature(p)) {
        EXPECT_EQ(rows[r][column], "-") << p << " psia " << t << " F";
        continue;
      }
      const SuperheatComparison c =
          compare_superheat(std::vector<double>{p}, std::vector<double>{t}).front();
      EXPECT_NEAR(number(rows[r][column]), c.enthalpy_difference(), 0.05)
          << p << " psia " << t << " F";
    }
  }
}

}  // namespace
}  // namespace heatbal
