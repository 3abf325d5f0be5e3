#pragma once
// A small JSON document model and its writer. Numbers are single- or double-precision values
// written as the shortest text that reads back to the same value of their type (0.88f as 0.88,
// not 0.8799999952316284; a negative zero as -0.0, which readers do not take for the integer
// 0), or integers; strings are escaped so that the text is valid JSON for any bytes (a byte that
// is not UTF-8 becomes U+FFFD) and holds no control character a terminal would act on (0-31,
// 127 and U+0080 to U+009F as \u escapes).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/json_string.hpp"

namespace heatbal {

class JsonValue {
 public:
  using Array = std::vector<JsonValue>;
  using Object = std::map<std::string, JsonValue>;  // keys in sorted order

  JsonValue() = default;  // null
  JsonValue(std::nullptr_t) {}
  JsonValue(bool value) : value_(value) {}
  JsonValue(int value) : value_(static_cast<std::int64_t>(value)) {}
  JsonValue(float value) : value_(value) {}
  JsonValue(double value) : value_(value) {}
  JsonValue(std::string value) : value_(std::move(value)) {}
  JsonValue(const char* value) : value_(std::string(value)) {}
  JsonValue(Array value) : value_(std::move(value)) {}
  JsonValue(Object value) : value_(std::move(value)) {}

  // Pretty-printed with `indent` blanks per level, an array's elements one per line; with a
  // negative indent, all on one line without blanks.
  std::string dump(int indent = -1) const;

 private:
  void write(std::string& out, int indent, int depth) const;

  std::variant<std::nullptr_t, bool, std::int64_t, float, double, std::string, Array, Object>
      value_;
};

}  // namespace heatbal
