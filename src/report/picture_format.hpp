#pragma once
// Picture formatting of one report line: literal characters, text fields (\   \) and digit
// fields (###.#), filled with the items in order.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace heatbal {

// An item of a picture row: a text, a single-precision value, a double-precision value (a
// balance computed with IF97 properties) or an integer constant.
using PictureItem = std::variant<std::string, float, double, int>;

// One field of a picture and where it stands in it.
struct PictureField {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the field's last character
  bool is_text = false;
  int integer_places = 0;  // digit field: "#" before the point
  int decimal_places = 0;  // digit field: "#" after the point (0: no point)
  int width() const { return static_cast<int>(end - begin); }
};

// A picture taken apart into its fields once, for the many rows a report lays into it.
class Picture {
 public:
  explicit Picture(std::string_view picture);

  // Builds the line for `items` laid into the picture; the line ends after the last item.
  std::string format(const std::vector<PictureItem>& items) const;

 private:
  std::string picture_;
  std::vector<PictureField> fields_;
};

// The same for a picture used once.
std::string format_picture_row(std::string_view picture, const std::vector<PictureItem>& items);

}  // namespace heatbal
