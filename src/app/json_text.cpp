/*
 * Writes a JsonValue tree as JSON text by recursion. dump hands one empty string to write, which
 * appends to it and calls itself one level deeper for array elements and object members. A
 * negative indent gives compact text on one line; zero or more puts each element on its own line.
 */
#include "app/json_text.hpp"

#include <cmath>
#include <type_traits>

#include "checks/number_text.hpp"

namespace heatbal {
namespace {

void newline(std::string& out, int indent, int depth) {
  // Returning here also keeps a negative product from becoming a huge size_t below. With indent 2
  // and depth 3 the new line starts with 6 blanks; indent 0 still breaks the line.
  if (indent < 0) return;
  out += '\n';
  out.append(static_cast<std::size_t>(indent * depth), ' ');
}

// No stored value is an infinity or a NaN; should one come, JSON has only null for it. A
// negative zero keeps its sign only as a fraction: readers take "-0" for the integer 0.
template <typename Number>
void write_number(std::string& out, Number number) {
  if (!std::isfinite(number)) {
    out += "null";
  } else if (number == 0 && std::signbit(number)) {
    out += "-0.0";
  } else if constexpr (std::is_same_v<Number, float>) {
    // A float is formatted as a float: widened to double, 0.1f would need 0.10000000149011612 to
    // read back the same.
    out += shortest_float_text(number);
  } else {
    out += shortest_double_text(number);
  }
}

}  // namespace

std::string JsonValue::dump(int indent) const {
  std::string out;
  write(out, indent, 0);
  return out;
}

void JsonValue::write(std::string& out, int indent, int depth) const {
  if (std::holds_alternative<std::nullptr_t>(value_)) {
    out += "null";
  } else if (const bool* flag = std::get_if<bool>(&value_)) {
    out += *flag ? "true" : "false";
  } else if (const std::int64_t* integer = std::get_if<std::int64_t>(&value_)) {
    out += std::to_string(*integer);
  } else if (const float* number = std::get_if<float>(&value_)) {
    write_number(out, *number);
  } else if (const double* wide = std::get_if<double>(&value_)) {
    write_number(out, *wide);
  } else if (const std::string* text = std::get_if<std::string>(&value_)) {
    out += json_string_literal(*text);
  } else if (const Array* array = std::get_if<Array>(&value_)) {
    out += '[';
    for (std::size_t i = 0; i < array->size(); ++i) {
      // The comma goes before the line break, so [1,2] with indent 2 has "1," and "2" on lines of
      // their own.
      if (i > 0) out += ',';
      newline(out, indent, depth + 1);
      (*array)[i].write(out, indent, depth + 1);
    }
    // The closing bracket returns to the parent's depth; an empty array stays "[]" even when
    // indented.
    if (!array->empty()) newline(out, indent, depth);
    out += ']';
  } else if (const Object* object = std::get_if<Object>(&value_)) {
    out += '{';
    bool first = true;
    for (const auto& [key, member] : *object) {
      if (!first) out += ',';
      first = false;
      newline(out, indent, depth + 1);
      out += json_string_literal(key);
      out += indent < 0 ? ":" : ": ";
      member.write(out, indent, depth + 1);
    }
    if (!object->empty()) newline(out, indent, depth);
    out += '}';
  }
}

}  // namespace heatbal
