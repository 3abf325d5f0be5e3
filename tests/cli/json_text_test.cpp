// The JSON writer's texts: numbers in the shortest text that reads back to the same
// single-precision value, and strings that are valid JSON whatever bytes they hold.

#include "app/json_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "checks/number_text.hpp"

namespace heatbal {
namespace {

TEST(JsonNumberText, IsTheShortestTextOfTheSingleValue) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.88f, "0.88"},  // not 0.8799999952316284
      {480000, "480000"},
      {9351.127f, "9351.127"},
      {0.9863936f, "0.9863936"},
      {1.005e7f, "10050000"},  // the shorter of the two forms
      {1e10f, "1e+10"},
      {-4, "-4"},
      {0, "0"},
      {-0.0f, "-0.0"},  // a reader takes "-0" for the integer 0
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::min(), "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::infinity(), "null"},  // JSON has no infinity
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonValue(c.value).dump(), c.text) << c.text;
  }
  EXPECT_EQ(shortest_float_text(0.88f), "0.88");
  EXPECT_EQ(shortest_float_text(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(JsonNumberText, ReadsBackToTheSameBits) {
  std::mt19937 random(11);
  std::uniform_int_distribution<std::uint32_t> bits;
  int checked = 0;
  while (checked < 100000) {
    const float value = std::bit_cast<float>(bits(random));
    if (!std::isfinite(value)) continue;
    ++checked;
    const std::string text = JsonValue(value).dump();
    const float back = std::strtof(text.c_str(), nullptr);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
    // And through a JSON reader that reads doubles, rounded to single precision.
    const double read = nlohmann::json::parse(text).get<double>();
    ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(read)),
              std::bit_cast<std::uint32_t>(value))
        << text;
  }
}

TEST(JsonStringText, EscapesControlsQuotesAndBytesThatAreNoUtf8) {
  struct Case {
    std::string text;
    const char* literal;
  };
  const Case cases[] = {
      {"hb.scr", "\"hb.scr\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\t\n\r\f\b", "\"\\t\\n\\r\\f\\b\""},
      {std::string("\x1b[2J\x01\x7f", 6), "\"\\u001b[2J\\u0001\\u007f\""},
      {"\xc2\x9b"
       "2J\xc2\xa0",
       "\"\\u009b2J\xc2\xa0\""},           // an 8-bit CSI, a no-break space
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},  // well-formed UTF-8 stays
      {"\xff\xc3", "\"\\ufffd\\ufffd\""},  // a stray byte, a cut sequence
      {std::string("a\0b", 3), "\"a\\u0000b\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_string_literal(c.text), c.literal);
    EXPECT_TRUE(nlohmann::json::accept(json_string_literal(c.text))) << c.literal;
  }
}

TEST(JsonDocumentText, ObjectsInKeyOrderArraysOneElementALine) {
  const JsonValue document = JsonValue::Object{
      {"b", JsonValue::Array{1, 0.5f, JsonValue()}}, {"a", true}, {"c", JsonValue::Object{}}};
  EXPECT_EQ(document.dump(), "{\"a\":true,\"b\":[1,0.5,null],\"c\":{}}");
  EXPECT_EQ(document.dump(2),
            "{\n  \"a\": true,\n  \"b\": [\n    1,\n    0.5,\n    null\n  ],\n  \"c\": {}\n}");
}

}  // namespace
}  // namespace heatbal
