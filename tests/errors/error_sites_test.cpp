// The table of error sites: the guide shows it as it is, and it covers the errors the program
// raises.

#include "heatbal/error_sites.hpp"

#include <gtest/gtest.h>

#include <string>

#include "heatbal/heat_balance.hpp"
#include "support/temp_directory.hpp"

namespace heatbal {
namespace {

// The generated markdown must stand in the guide as one unbroken run, so a changed space in a
// table row fails the test, while the prose around the table is free.
TEST(ErrorSites, TheGuideShowsTheTableAsItIs) {
  const std::string guide = testing_support::read_whole_file(HEATBAL_SOURCE_DIR "/docs/errors.md");
  EXPECT_NE(guide.find(error_site_table_markdown()), std::string::npos)
      << "The guide's table of error addresses differs from the program's; it should read:\n"
      << error_site_table_markdown();
}

TEST(ErrorSites, EntriesAreOrderedAndDoNotOverlap) {
  const auto table = error_site_table();
  for (std::size_t k = 0; k < table.size(); ++k) {
    EXPECT_LE(table[k].first_operation, table[k].last_operation) << table[k].offsets;
    // The test for k == 0 comes first because table[k - 1] does not exist there. Ranges are
    // compared between neighbours of one module; the same operation numbers may recur in another
    // module.
    if (k == 0 || table[k - 1].module != table[k].module) continue;
    EXPECT_LT(table[k - 1].last_operation, table[k].first_operation) << table[k].offsets;
  }
}

TEST(ErrorSites, FindsTheEntryOfASiteOrNone) {
  struct Case {
    ErrorSite site;
    const char* offsets;  // nullptr: no entry
  };
  // Sites at the end of a range, such as balance 0x0113 in 0101-0113, pin that the last operation
  // is included. Steam 0x1006 has no entry although steam has others.
  const Case cases[] = {
      {{Module::balance, 0x0113}, "0101-0113"}, {{Module::steam, 0x0101}, "01xx"},
      {{Module::steam, 0x1043}, "1041-1043"},   {{Module::form, 0x0005}, "0005"},
      {{Module::report, 0x0002}, "0001, 0002"}, {{Module::steam, 0x1006}, nullptr},
      {{Module::balance, 0x0001}, nullptr},     {{Module::driver, 0x0001}, nullptr},
  };
  for (const Case& c : cases) {
    const ErrorSiteEntry* entry = find_error_site(c.site);
    if (c.offsets == nullptr) {
      EXPECT_EQ(entry, nullptr) << RunTimeError("x", c.site).address();
    } else {
      // Must be an ASSERT: the next line dereferences the entry.
      ASSERT_NE(entry, nullptr) << c.offsets;
      EXPECT_STREQ(entry->offsets, c.offsets);
    }
  }
}

}  // namespace
}  // namespace heatbal
