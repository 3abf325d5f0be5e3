#include "form/stopped_numbers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heatbal {
namespace {

TEST(NumberStopsEarly, WhenTheTextGoesOnAsANumberWould) {
  struct Case {
    const char* text;
    bool stops_early;
  };
  const Case cases[] = {
      // Digit groups and a second point: the read-back took only the first part.
      {"  480,000", true},
      {"  0.86.", true},
      {"  1'450", true},
      {"  480_000", true},
      {"  1\xc2\xa0"
       "450",
       true},  // a no-break space between digit groups
      {"  1\xe2\x80\x89"
       "450",
       true},          // a thin space
      {"  ,5", true},  // nothing read, a number after it
      // The whole text is the number: blanks inside it are skipped by the read-back.
      {"  480000", false},
      {"  1 450", false},
      {"  1.5E-3  ", false},
      {"", false},
      {"     ", false},
      // A unit or a remark after the number.
      {"  1450 psia", false},
      {"  380  psia (was 360)", false},
      {"  1000 \xc2\xb0"
       "F",
       false},
      {"  .88 fraction", false},
      {"  1.5E", false},  // an exponent letter alone is the start of a label
  };
  for (const Case& c : cases) {
    EXPECT_EQ(number_stops_early(c.text), c.stops_early) << "'" << c.text << "'";
  }
}

TEST(StoppedNumbers, NameTheFieldsOfAScreenFileWithTheirText) {
  const std::string file =
      "PLANT\r\nFlow, lb/h ..: 480,000\r\nPressure ....: 1450 psia\r\nEfficiency ..:  0.86. \r\n";
  const std::vector<StoppedNumber> stopped = stopped_numbers(file);
  ASSERT_EQ(stopped.size(), 2u);
  EXPECT_EQ(stopped[0].field, 1);
  EXPECT_EQ(stopped[0].text, "480,000");
  EXPECT_EQ(stopped[1].field, 3);
  EXPECT_EQ(stopped[1].text, "0.86.");
}

}  // namespace
}  // namespace heatbal
