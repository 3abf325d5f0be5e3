#include "form/read_back_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "console/number_form.hpp"
#include "form/form_operations.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal {
namespace {

std::uint32_t bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// The parse's double in bits, or nothing when it overflows.
std::optional<std::uint64_t> parsed_bits(std::string_view text) {
  try {
    return std::bit_cast<std::uint64_t>(parse_number(text));
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

struct SpanCase {
  const char* text;
  std::size_t begin;
  std::size_t end;
  bool has_digits;
};

TEST(ReadBackSpan, CoversTheCharactersTheScanTakes) {
  const SpanCase cases[] = {
      {"  1000", 2, 6, true},
      {"  650 psia", 2, 5, true},     // a unit after the number stays outside
      {" 1 2 x", 1, 4, true},         // blanks inside the number belong to it
      {"-1.5 E+1 psia", 0, 8, true},  // the exponent across a blank
      {"12E", 0, 2, true},            // an exponent letter without digits is not the number's
      {"480000  Drop", 0, 6, true},   // ... such as a label's first letter
      {"5 e- x", 0, 1, true},
      {"12 e5", 0, 5, true},
      {"1.5.3", 0, 3, true},  // a second point ends the number
      {"7 in 9", 0, 1, true},
      {"  -abc", 2, 3, false},  // a sign alone: taken, no digits
      {" .", 1, 2, false},
      {"  none", 2, 2, false},  // nothing taken: where the scan stopped
      {"    ", 4, 4, false},    // only blanks: the end of the text
      {"", 0, 0, false},
      {"E5", 0, 0, false},  // no exponent without a digit before it
      {"+.5D-3,", 0, 6, true},
  };
  for (const SpanCase& c : cases) {
    const ReadBackSpan span = read_back_span(c.text);
    EXPECT_EQ(span.begin, c.begin) << '"' << c.text << '"';
    EXPECT_EQ(span.end, c.end) << '"' << c.text << '"';
    EXPECT_EQ(span.has_digits, c.has_digits) << '"' << c.text << '"';
  }
}

TEST(ReadBackSpan, TheSpanAloneReadsAsTheWholeText) {
  // Random texts of the characters a number is made of and a few that end it.
  constexpr std::string_view alphabet = "0123456789.+-eEdD x,";
  std::mt19937 random(15);
  for (int trial = 0; trial < 20000; ++trial) {
    std::string text;
    const int length = static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    const ReadBackSpan span = read_back_span(text);
    ASSERT_LE(span.begin, span.end);
    ASSERT_LE(span.end, text.size());
    const std::optional<std::uint64_t> whole = parsed_bits(text);
    const std::optional<std::uint64_t> taken =
        parsed_bits(text.substr(span.begin, span.end - span.begin));
    ASSERT_EQ(whole, taken) << '"' << text << '"';
    // The span never ends in a blank.
    if (span.end > span.begin) {
      ASSERT_NE(text[span.end - 1], ' ') << '"' << text << '"';
    }
    // Only blanks stand before the span.
    ASSERT_EQ(text.substr(0, span.begin).find_first_not_of(' '), std::string::npos)
        << '"' << text << '"';
  }
}

TEST(WholeNumberText, IsOneNumberAndBlanksOnly) {
  EXPECT_TRUE(is_whole_number_text("380"));
  EXPECT_TRUE(is_whole_number_text(" -1.5E-3 "));
  EXPECT_TRUE(is_whole_number_text("1 2"));  // reads 12, as the editor would
  EXPECT_FALSE(is_whole_number_text("650 psia"));
  EXPECT_FALSE(is_whole_number_text("abc"));
  EXPECT_FALSE(is_whole_number_text("-"));
  EXPECT_FALSE(is_whole_number_text(""));
  EXPECT_FALSE(is_whole_number_text("1,5"));
}

struct TextCase {
  float value;
  const char* shortest;
};

TEST(ReadBackTexts, ShortestTextFirstPlainDecimalOnATie) {
  const TextCase cases[] = {
      {380.0f, "380"},  // "38E1" is longer
      {400.0f, "400"},  // "4E2" is as short: the plain decimal wins
      {1000.0f, "1E3"},          {480000.0f, "48E4"}, {0.5f, ".5"},  // no leading zero
      {0.985f, ".985"},          {0.0005f, "5E-4"},   {0.015f, ".015"}, {1.5f, "1.5"},
      {-60.0f, "-60"},           {0.1f, ".1"},  // the float nearest 0.1 reads back from ".1"
      {16777216.0f, "16777216"},                // 2^24: "16777216" is the shortest exact text
      {1e-20f, "1E-20"},         {0.0f, "0"},         {-0.0f, "-0"},
  };
  for (const TextCase& c : cases) {
    const std::vector<std::string> texts = read_back_texts(c.value);
    ASSERT_FALSE(texts.empty()) << c.value;
    EXPECT_EQ(texts.front(), c.shortest) << c.value;
  }
}

TEST(ReadBackTexts, EveryTextReadsBackToTheSameBits) {
  std::mt19937 random(79);
  std::vector<float> values{FLT_MAX,       -FLT_MAX,        FLT_MIN,    FLT_TRUE_MIN,
                            3.4028233e38f, 1.17549421e-38f, 8388608.5f, 0.3f};
  for (int k = 0; k < 3000; ++k) {
    float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) values.push_back(value);
  }
  for (const float value : values) {
    const std::vector<std::string> texts = read_back_texts(value);
    ASSERT_FALSE(texts.empty()) << value;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      const std::optional<float> read = read_back_number(texts[k]);
      ASSERT_TRUE(read.has_value()) << texts[k];
      ASSERT_EQ(bits(*read), bits(value)) << texts[k];
      if (k > 0) {
        ASSERT_LE(texts[k - 1].size(), texts[k].size());
      }
    }
  }
}

TEST(ReadBackTexts, NoShorterTextReadsBackToTheValue) {
  // Every text of up to four characters of the number's alphabet, with the value it reads as:
  // the shortest text found for a value is as long as the first text offered for it.
  constexpr std::string_view alphabet = "0123456789.E-";
  std::map<std::uint32_t, std::size_t> shortest_length;
  std::vector<std::string> texts{""};
  for (std::size_t length = 1; length <= 4; ++length) {
    std::vector<std::string> longer;
    for (const std::string& text : texts) {
      for (const char ch : alphabet) longer.push_back(text + ch);
    }
    for (const std::string& text : longer) {
      const std::optional<float> read = read_back_number(text);
      if (read && is_whole_number_text(text)) shortest_length.try_emplace(bits(*read), length);
    }
    texts = std::move(longer);
  }
  for (const auto& [value_bits, length] : shortest_length) {
    const float value = std::bit_cast<float>(value_bits);
    EXPECT_EQ(read_back_texts(value).front().size(), length) << value;
  }
}

TEST(ReadBackTexts, OffersAnExponentFormBesideThePlainOne) {
  // Where the text after the number would continue a plain decimal ("2" before ".3"), a form
  // with an exponent ends the number.
  const std::vector<std::string> texts = read_back_texts(2.0f);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "2");
  EXPECT_EQ(texts[1], "2E0");
}

}  // namespace
}  // namespace heatbal
